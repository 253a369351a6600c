#pragma once
// Puts the command frames on CastviewAcq's standard input back together:
// the pipe writer cuts each frame into records of at most 128 bytes and a
// read may end anywhere, so bytes are kept until the frame's NUL arrives.
#include <cstddef>
#include <functional>
#include <string>

namespace tw::acq {

class CCommandAssembler {
 public:
  // The longest frame taken, its NUL included; a longer one is dropped.
  static constexpr std::size_t kMaxFrame = 4096;

  using FrameHandler = std::function<void(const std::string& frame)>;  // without its NUL
  using DropHandler = std::function<void(std::size_t bytes)>;

  // Hands every frame that the bytes complete to `onFrame`, and tells
  // `onDrop` of each frame that grew beyond kMaxFrame (its bytes up to and
  // including the NUL are left out).
  void Feed(const char* bytes, std::size_t count, const FrameHandler& onFrame, const DropHandler& onDrop);
  // Bytes waiting for their NUL.
  std::size_t Pending() const { return m_frame.size(); }

 private:
  std::string m_frame;
  bool m_bDropping = false;
  std::size_t m_nDropped = 0;
};

}  // namespace tw::acq
