// Delivery of received chunks as texts to an owner window, and the backlog
// reports, as the control server's receive ports and the pipe readers use it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "libs/sockets/ChunkDeliveryThread.h"
#include "libs/sockets/SocketMessages.h"
#include "libs/sockets/testsupport/OwnerWindow.h"

using namespace TWSockets;
using tw::testing::COwnerWindow;
using tw::testing::SRecordedMessage;

namespace {

SDataFromAcquire* Chunk(const std::string& bytes) {
  auto* chunk = new SDataFromAcquire;
  std::memcpy(chunk->m_Data, bytes.data(), bytes.size());
  chunk->m_nLength = static_cast<int32_t>(bytes.size());
  return chunk;
}

// Copies each text while it is valid.
void CopyTexts(COwnerWindow& window) {
  window.m_hook = [](SRecordedMessage& m) {
    if (m.message == MSG_TEXT_FIRST) m.text = reinterpret_cast<const char*>(m.lParam);
  };
}

}  // namespace

TEST(BacklogReport, AtOnceWhenABacklogBeginsThenEveryHundredthPass) {
  CBacklogReport report;
  std::string when;
  for (int pass = 1; pass <= 250; ++pass) {
    report.NextPass();
    if (report.Due(30)) when += std::to_string(pass) + " ";
  }
  EXPECT_EQ(when, "1 101 201 ");
  CBacklogReport quiet;
  when.clear();
  for (int pass = 1; pass <= 250; ++pass) {
    quiet.NextPass();
    if (quiet.Due(3)) when += std::to_string(pass) + " ";
  }
  EXPECT_EQ(when, "100 200 ");
}

TEST(ChunkDelivery, TextsEndAtZeroBytesAndSpanChunks) {
  COwnerWindow window;
  CopyTexts(window);
  CChunkDeliveryThread delivery(512);
  delivery.SetOwner(window.Handle(), MSG_TEXT_FIRST, 0);
  ASSERT_TRUE(delivery.StartDelivery());
  delivery.QueueChunk(Chunk(std::string("AB\0C", 4)));
  delivery.QueueChunk(Chunk(std::string("D\0E\0", 4)));
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 3));
  const auto texts = window.Of(MSG_TEXT_FIRST);
  ASSERT_EQ(texts.size(), 3u);
  EXPECT_EQ(texts[0].wParam, 3u);
  EXPECT_EQ(texts[0].text, "AB");
  EXPECT_EQ(texts[1].wParam, 3u);
  EXPECT_EQ(texts[1].text, "CD");
  EXPECT_EQ(texts[2].wParam, 2u);
  EXPECT_EQ(texts[2].text, "E");
}

TEST(ChunkDelivery, AFullBufferIsSentWithoutZeroAndTheRestWaits) {
  COwnerWindow window;
  CopyTexts(window);
  CChunkDeliveryThread delivery(512);
  delivery.SetOwner(window.Handle(), MSG_TEXT_FIRST, 0);
  // 600 bytes without a 0 byte, then the 0 that ends the waiting rest.
  for (int i = 0; i < 4; ++i) delivery.QueueChunk(Chunk(std::string(128, 'a' + i)));
  delivery.QueueChunk(Chunk(std::string(88, 'e')));
  delivery.QueueChunk(Chunk(std::string(1, '\0')));
  ASSERT_TRUE(delivery.StartDelivery());
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 2));
  const auto texts = window.Of(MSG_TEXT_FIRST);
  EXPECT_EQ(texts[0].wParam, 512u);
  EXPECT_EQ(texts[0].text.size(), 512u) << "terminated after the full buffer";
  EXPECT_EQ(texts[1].wParam, 89u);
  EXPECT_EQ(texts[1].text, std::string(88, 'e'));
}

TEST(ChunkDelivery, ThirtyQueuedChunksAreReportedAtOnceWithTwentyNineLeft) {
  COwnerWindow window;
  CChunkDeliveryThread delivery(4096);
  delivery.SetOwner(window.Handle(), MSG_TEXT_FIRST, 49163);
  for (int i = 0; i < 29; ++i) delivery.QueueChunk(Chunk("abc"));
  delivery.QueueChunk(Chunk(std::string(1, '\0')));
  ASSERT_TRUE(delivery.StartDelivery());
  ASSERT_TRUE(window.PumpUntilCount(MSG_TEXT_FIRST, 1));
  const auto reports = window.Of(MSG_BACKLOG);
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].wParam, 49163u);
  EXPECT_EQ(reports[0].lParam, 29) << "30 queued, the first one taken";
  EXPECT_EQ(window.Messages().front().message, MSG_BACKLOG) << "reported on the first pass";
  EXPECT_EQ(window.Of(MSG_TEXT_FIRST)[0].wParam, 88u);
}

TEST(ChunkDelivery, AnEmptyChunkEndsTheThreadAndStoppingFreesTheQueue) {
  const int before = SDataFromAcquire::GetCount();
  COwnerWindow window;
  {
    CChunkDeliveryThread delivery(512);
    delivery.SetOwner(window.Handle(), MSG_TEXT_FIRST, 0);
    delivery.QueueChunk(Chunk(""));
    ASSERT_TRUE(delivery.StartDelivery());
    delivery.WaitForThread();
    EXPECT_FALSE(delivery.IsThreadRunning());
    EXPECT_EQ(SDataFromAcquire::GetCount(), before);

    for (int i = 0; i < 5; ++i) delivery.QueueChunk(Chunk("x"));
    EXPECT_EQ(SDataFromAcquire::GetCount(), before + 5);
    delivery.StopDelivery();
    EXPECT_EQ(SDataFromAcquire::GetCount(), before);
  }
  EXPECT_EQ(window.Messages().size(), 0u);
}
