#pragma once
// Files: CreateFile and its relatives, byte-range locks across processes,
// unique temporary files, copy, move, delete, folders, file identity, the
// one case-insensitive lookup of the suite and the path splitting that
// accepts both separators.
//
// Sharing modes are accepted and not enforced: every open shares reading,
// writing and deletion, as POSIX does. Writers that must not interleave take
// a byte-range lock (LockFileEx, AppendLocked) instead.
#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/os/Pipe.h"

inline constexpr DWORD GENERIC_READ = 0x80000000u;
inline constexpr DWORD GENERIC_WRITE = 0x40000000u;
// Writes always go to the end of the file (the only right asked for: O_APPEND).
inline constexpr DWORD FILE_APPEND_DATA = 0x00000004u;

inline constexpr DWORD FILE_SHARE_READ = 0x00000001u;
inline constexpr DWORD FILE_SHARE_WRITE = 0x00000002u;
inline constexpr DWORD FILE_SHARE_DELETE = 0x00000004u;

inline constexpr DWORD CREATE_NEW = 1;
inline constexpr DWORD CREATE_ALWAYS = 2;
inline constexpr DWORD OPEN_EXISTING = 3;
inline constexpr DWORD OPEN_ALWAYS = 4;
inline constexpr DWORD TRUNCATE_EXISTING = 5;

inline constexpr DWORD FILE_ATTRIBUTE_READONLY = 0x00000001u;
inline constexpr DWORD FILE_ATTRIBUTE_DIRECTORY = 0x00000010u;
inline constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x00000080u;
inline constexpr DWORD INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;
inline constexpr DWORD FILE_FLAG_OVERLAPPED = 0x40000000u;

inline constexpr DWORD FILE_BEGIN = 0;
inline constexpr DWORD FILE_CURRENT = 1;
inline constexpr DWORD FILE_END = 2;
inline constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
inline constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;

inline constexpr DWORD LOCKFILE_FAIL_IMMEDIATELY = 0x00000001u;
inline constexpr DWORD LOCKFILE_EXCLUSIVE_LOCK = 0x00000002u;

inline constexpr DWORD MOVEFILE_REPLACE_EXISTING = 0x00000001u;
inline constexpr DWORD MOVEFILE_COPY_ALLOWED = 0x00000002u;

// Opens or creates a file. The dispositions are Windows': OPEN_ALWAYS and
// CREATE_ALWAYS on a file that existed succeed with last error
// ERROR_ALREADY_EXISTS (else ERROR_SUCCESS); CREATE_NEW on one that exists
// fails with ERROR_FILE_EXISTS; OPEN_EXISTING and TRUNCATE_EXISTING on a
// missing one fail with ERROR_FILE_NOT_FOUND (ERROR_PATH_NOT_FOUND when its
// folder is missing). INVALID_HANDLE_VALUE on failure. Share mode, security,
// flags and template are accepted for the Windows signature.
HANDLE CreateFile(LPCSTR name, DWORD access, DWORD shareMode, const SECURITY_ATTRIBUTES* security,
                  DWORD disposition, DWORD flags, HANDLE templateFile);
inline HANDLE CreateFileA(LPCSTR name, DWORD access, DWORD shareMode,
                          const SECURITY_ATTRIBUTES* security, DWORD disposition, DWORD flags,
                          HANDLE templateFile) {
  return CreateFile(name, access, shareMode, security, disposition, flags, templateFile);
}

namespace tw::os {

// Names in the device namespace ("\\?\..." or "\\.\...", a USB device's
// interface path) are no paths: CreateFile hands them to the opener that the
// layer serving such devices (platform/usb) registered, with the access and
// flags asked for. Without an opener such a name is not found.
using DeviceOpener = HANDLE (*)(const std::string& name, DWORD access, DWORD flags);
void RegisterDeviceOpener(DeviceOpener opener);
bool IsDeviceNamespaceName(const std::string& name);

}  // namespace tw::os

// Moves the file position; `distanceHigh` (may be null) holds the upper 32
// bits in and out. Returns the low 32 bits of the new position, or
// INVALID_SET_FILE_POINTER with a last error other than ERROR_SUCCESS.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* distanceHigh, DWORD method);
// The file's size (upper 32 bits in `*sizeHigh` when given); INVALID_FILE_SIZE on failure.
DWORD GetFileSize(HANDLE file, DWORD* sizeHigh);
BOOL SetEndOfFile(HANDLE file);
BOOL FlushFileBuffers(HANDLE file);

// Byte-range locks held by the handle (its open file), so they exclude other
// processes and other handles of this one alike. The range starts at the
// OVERLAPPED's offset. Without LOCKFILE_FAIL_IMMEDIATELY the call waits until
// the range is free; with it, a range held elsewhere gives
// ERROR_LOCK_VIOLATION at once. An exclusive lock needs a handle opened for writing.
BOOL LockFileEx(HANDLE file, DWORD flags, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                OVERLAPPED* overlapped);
BOOL UnlockFileEx(HANDLE file, DWORD reserved, DWORD lengthLow, DWORD lengthHigh,
                  OVERLAPPED* overlapped);
// Exclusive and without waiting, as on Windows.
BOOL LockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow, DWORD lengthHigh);
BOOL UnlockFile(HANDLE file, DWORD offsetLow, DWORD offsetHigh, DWORD lengthLow,
                DWORD lengthHigh);

// A unique file name in `folder`. With `unique` 0 the name is the prefix (at
// most its first three characters), six characters chosen to make it unique
// and ".tmp", and the file is created empty (never one that existed); with
// any other number the name is the prefix, the number's low 16 bits in four
// hexadecimal digits and ".tmp", and nothing is created. Returns a non-zero
// number, or 0 with a last error (ERROR_FILENAME_EXCED_RANGE when the name
// would not fit). `buffer` holds MAX_PATH characters.
UINT GetTempFileName(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer);
inline UINT GetTempFileNameA(LPCSTR folder, LPCSTR prefix, UINT unique, LPSTR buffer) {
  return GetTempFileName(folder, prefix, unique, buffer);
}

// Copies contents and permission bits. With failIfExists an existing target
// gives ERROR_FILE_EXISTS; copying a file onto itself gives
// ERROR_SHARING_VIOLATION and leaves it alone.
BOOL CopyFile(LPCSTR from, LPCSTR to, BOOL failIfExists);
inline BOOL CopyFileA(LPCSTR from, LPCSTR to, BOOL failIfExists) {
  return CopyFile(from, to, failIfExists);
}
// A folder gives ERROR_ACCESS_DENIED, as on Windows.
BOOL DeleteFile(LPCSTR name);
inline BOOL DeleteFileA(LPCSTR name) { return DeleteFile(name); }
// Fails with ERROR_ALREADY_EXISTS when the target exists.
BOOL MoveFile(LPCSTR from, LPCSTR to);
// MOVEFILE_REPLACE_EXISTING renames over the target in one step (readers see
// the old file or the new one, never a part); MOVEFILE_COPY_ALLOWED copies
// and deletes when the target is on another file system.
BOOL MoveFileEx(LPCSTR from, LPCSTR to, DWORD flags);
// ERROR_ALREADY_EXISTS when the folder (or a file of the name) exists,
// ERROR_PATH_NOT_FOUND when its parent is missing.
BOOL CreateDirectory(LPCSTR name, const SECURITY_ATTRIBUTES* security);
inline BOOL CreateDirectoryA(LPCSTR name, const SECURITY_ATTRIBUTES* security) {
  return CreateDirectory(name, security);
}
BOOL RemoveDirectory(LPCSTR name);
// FILE_ATTRIBUTE_DIRECTORY, FILE_ATTRIBUTE_READONLY (not writable by us) or
// FILE_ATTRIBUTE_NORMAL; INVALID_FILE_ATTRIBUTES when it does not exist.
DWORD GetFileAttributes(LPCSTR name);
inline DWORD GetFileAttributesA(LPCSTR name) { return GetFileAttributes(name); }

namespace tw::os {

// A new, empty, unique file "<folder>/<prefix>XXXXXX.tmp" (the whole prefix
// kept); its path, or nothing with a last error.
std::optional<std::string> CreateTempFile(const std::string& folder, const std::string& prefix);
// A new, empty, unique file "<prefix>XXXXXX.tmp" beside `target`, to be
// renamed over it when written whole: it has the target's permissions, or,
// when there is no target yet, those of any new file of the user (the umask),
// so a file that others may read stays readable after the rename.
std::optional<std::string> CreateReplacementFile(const std::string& target, const std::string& prefix);

// A program's own folder "<program>-<user id>" in the temporary folder
// `tempFolder`, made for this user alone (mode 0700) when missing. Another
// user's folder of that name, a link, or one others may write into is
// refused, so nobody can plant a file or link where the program writes its
// temporary files. Its path, or nothing with a last error.
std::optional<std::string> OwnTempFolder(const std::string& tempFolder, const std::string& program);

// Blocks until the range is locked, at most `timeoutMs` real milliseconds
// (INFINITE: no limit; 0: one try), then ERROR_LOCK_VIOLATION. The wait is on
// another process, so it runs on the real clock, not the suite's.
bool LockRange(HANDLE file, uint64_t offset, uint64_t length, bool exclusive, DWORD timeoutMs);
bool UnlockRange(HANDLE file, uint64_t offset, uint64_t length);

// Appends `bytes` as one piece at the end of the file, however many handles
// and processes append to it at once: every appender takes an exclusive lock
// of the whole file, then writes at the end as it is then. Waits for the
// lock at most `timeoutMs` as LockRange does. Needs a handle opened for writing.
bool AppendLocked(HANDLE file, std::string_view bytes, DWORD timeoutMs = INFINITE);
// As AppendLocked, but empties the file under the same lock first, so the
// bytes become its whole contents. Emptying a shared file this way, never by
// truncating it at the open, keeps an appender of another process from
// writing its line at the old end of the emptied file (behind a hole).
bool RewriteLocked(HANDLE file, std::string_view bytes, DWORD timeoutMs = INFINITE);

// Whether the two paths name one file (same device and inode), through links.
bool IsSameFile(const std::string& a, const std::string& b);

// Whether the path names an existing regular file / folder.
bool FileExists(const std::string& path);
bool FolderExists(const std::string& path);

// The path as it stands on disk when it exists under some spelling that
// differs only in the case of its letters (each missing part is looked for in
// its folder without regard to ASCII case; an exact match is preferred, then
// the first in name order). Nothing when no spelling exists. The caller's
// spelling of parts that exist is kept as given.
std::optional<std::string> FindFileNoCase(const std::string& path);

// The files of `folder` whose names match `pattern` (wild cards * and ?,
// without regard to case; a pattern ending in ".*" also takes names without
// a dot, as on Windows), as full paths in name order.
std::vector<std::string> FindFilesMatching(const std::string& folder, const std::string& pattern);

// Path splitting that accepts '/' and '\' alike.
inline bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }
// Position of the last separator, or npos.
std::size_t LastPathSeparator(std::string_view path);
// Everything up to and including the last separator ("" when there is none).
std::string FolderOfPath(std::string_view path);
// Everything before the last separator: the folder without a closing
// separator ("/" for a path in the root, "" when there is none).
std::string DirectoryOfPath(std::string_view path);
// Everything after the last separator.
std::string FileNameOfPath(std::string_view path);
// `folder` and `name` with one '/' between them (none added when folder is
// empty or already ends with a separator).
std::string JoinPath(std::string_view folder, std::string_view name);
// A text as a file written in text mode holds it: each LF that has no CR
// before it gets one (lines that end in CR LF already stay as they are).
std::string WithCrLf(std::string_view text);

// Sets the last error for a failed call on `path`: errno's code, except
// that a missing file (ERROR_FILE_NOT_FOUND) is told apart from a missing
// folder on its way (ERROR_PATH_NOT_FOUND), as Windows does. Returns it.
DWORD SetPathError(const std::string& path, int error = errno);

// Whole contents of a file, or nothing with a last error.
std::optional<std::string> ReadWholeFile(const std::string& path);
// Replaces a file's contents in one step, as StagedFile writes (a device is
// written directly). False with a last error.
bool ReplaceFileContents(const std::string& path, std::string_view bytes);


// Outputs of millions of rows: a stream's writes go to the system a quarter
// megabyte at a time, not every few kilobytes. The buffer is kept in
// `buffer`, which must outlive the stream.
void UseLargeBuffer(std::FILE* file, std::unique_ptr<char[]>& buffer);

// An output that is whole or absent: the bytes go to a new unique file in
// the output's own folder (".<name>.XXXXXX.tmp", or "<prefix>XXXXXX.tmp"
// when a prefix is given), which Commit renames over the output only when
// every write, the flush and the close succeeded. Until then, and on every
// failure, a file of the output's name stays as it was; a stopped or killed
// run leaves at most the temporary file, never a partial output, and a
// stop signal removes that too (StagedNames.h): only SIGKILL leaves it. A link is
// followed, so the file it names is replaced, and that file's permission
// bits are kept. An output that is not a regular file (a device such as
// /dev/full, a pipe) cannot be replaced and is written directly.
//
// An output that is to reach the disk has its bytes sent on their way every
// few megabytes while it is written (the system's write-back started on
// what was written since), and synced on a thread of its own every few tens
// of megabytes, so that the sync at its commit, or at the end of a batch,
// finds little left to wait for: on a disk with a cache of its own (a
// virtual machine's) the bytes written back are not yet kept, and the
// device empties its cache only when told to, at a sync. A failure of such
// a sync fails the commit. Such an output has its blocks reserved a few
// tens of megabytes ahead of its writes, and gives back at its commit what
// it did not use. The file it replaces gives up its
// blocks on a thread of its own once its name is gone, a large one in a
// short-lived process of its own: freeing a large file on a disk mounted
// with discard waits for the device, and that need not hold the step that
// replaced it, nor the end of its process.
class StagedFile {
 public:
  StagedFile();
  ~StagedFile();
  StagedFile(const StagedFile&) = delete;
  StagedFile& operator=(const StagedFile&) = delete;

  // Opens the temporary file for binary reading and writing; false with a
  // last error. An open file is abandoned first.
  bool Open(const std::string& path, const char* prefix = nullptr);
  FILE* Get() const { return m_file; }
  bool IsOpen() const { return m_file != nullptr; }
  const std::string& Path() const { return m_path; }
  // Where the bytes go until Commit (the output itself when written directly).
  const std::string& WritePath() const { return m_direct ? m_path : m_tempPath; }

  // Flushes, closes and renames; false with a last error when any step
  // failed, the temporary file then removed. The bytes are synced to the
  // disk before the rename, unless the process defers its outputs' syncs
  // (DeferOutputSyncs below) and this file was not asked to sync at commit.
  bool Commit();
  // This file's bytes reach the disk before it takes its name even while the
  // process defers its outputs' syncs: a file many runs share (settings)
  // stays whole against a loss of power at every moment.
  void SyncAtCommit() { m_syncAtCommit = true; }
  // This file's bytes are never synced: a file only read while the program
  // runs (a test's screen map), whole or absent under its name at every
  // moment, that need not outlast a loss of power and must not hold the
  // program up behind a busy disk. Until the next commit or abandon.
  void SkipSync() { m_skipSync = true; }
  // Closes and removes the temporary file; the output stays as it was.
  void Abandon();
  // Cuts the file written so far at `length` (what the stream holds is
  // written first); the stream's position is left where it was. False with a
  // last error.
  bool Truncate(uint64_t length);

 private:
  void ForgetTemporaryName();
  // The stream's own reads, writes and seeks on m_fd, so that a write can
  // start the write-back of what was written since the last.
  static ssize_t CookieRead(void* self, char* bytes, size_t size);
  static ssize_t CookieWrite(void* self, const char* bytes, size_t size);
  static int CookieSeek(void* self, off64_t* offset, int whence);
  static int CookieClose(void* self);
  // Whether the bytes are sent to the disk while they are written.
  bool WritesBack() const;
  // Reserves the blocks of the bytes up to `end` and a chunk beyond.
  void ReserveAhead(off_t end);
  // Frees the blocks reserved beyond the file's end; false with errno.
  bool GiveUpReservation();
  // Starts the write-back of the bytes written since it was last started.
  void StartWriteBack();
  // Starts a sync of what was written back, on a thread of its own, once
  // enough was sent since the last began and when no sync is running.
  void SyncWrittenBackNowAndThen();
  // Waits for a sync still running: the errno of the first that failed
  // since the file was opened, 0 when none did.
  int FinishBackgroundSyncs();
  struct BackgroundSync;
  std::unique_ptr<BackgroundSync> m_backgroundSync;  // made at the first
  off_t m_sentSinceSync = 0;   // bytes whose write-back was started since the last sync began
  std::unique_ptr<char[]> m_buffer;  // freed with the object, after the destructor closed the stream
  FILE* m_file = nullptr;
  int m_fd = -1;               // the temporary file's, while m_file is open on it
  off_t m_position = 0;        // of m_fd
  off_t m_writtenEnd = 0;      // the end of the bytes written
  off_t m_reservedEnd = 0;     // the end of the blocks reserved ahead of the writes
  bool m_reserveRefused = false;  // the file system reserves no blocks for this file
  off_t m_unsentBegin = 0;     // the bytes written since write-back was last started
  off_t m_unsentEnd = 0;
  std::string m_path;
  std::string m_target;  // the file a link names, else m_path
  std::string m_tempPath;
  int m_nameSlot = -1;  // where a stop signal finds the temporary name
  bool m_direct = false;
  bool m_syncAtCommit = false;
  bool m_skipSync = false;
};

// A run of many steps in one process (a batch) whose later steps replace the
// earlier steps' outputs, as every step of a road rewrites the cast's .cnv:
// from DeferOutputSyncs on, StagedFile::Commit puts a complete file in its
// place without waiting for its bytes to reach the disk, and keeps its name;
// SyncDeferredOutputs syncs each such output that is still under its name,
// then the folders that hold them. An output a later step replaced never has
// to reach the disk at all: a cruise's stations, run at once, then write
// their final outputs, not every step's. Against a stop or crash of the
// program an output is whole or absent at every moment as before (the
// system holds the bytes of a renamed file); only against a loss of the
// machine's power is a deferred output unprotected until it is synced.
// DeferOutputSyncs(false) goes back to syncing at every commit (and lets go
// of the replaced files held back, LetGoOfReplacedFiles below).
void DeferOutputSyncs(bool defer = true);
// Whether a deferred output starts its write-back while it is written (as an
// output synced at its commit always does): yes, the default, where each
// output is synced before long (a run alone syncs a line's outputs before it
// records the next line); no where a later step's output most often
// replaces it before any sync (runs beside each other sync only at their
// end), so that it never has to reach the disk.
void WriteBackDeferredOutputs(bool writeBack);
// False with a last error, `failed` (when given) the output or folder that
// could not be synced; the outputs after it are no longer kept.
bool SyncDeferredOutputs(std::string* failed = nullptr);
// While outputs' syncs are deferred, the large files they replaced give up
// their blocks only here (and at the process's end, or when a few are
// waiting), not while the syncs and the resume record that follow a line
// wait for the same device: a batch calls it as a line starts.
void LetGoOfReplacedFiles();

// Gives up the blocks of a file whose last name is gone (`held` any
// reference to it, an O_PATH one will do) a slice at a time from its end,
// when nothing else has it open for reading or writing: on a disk mounted
// with discard the device takes each slice's discard in turn, and a small
// write of another program in those moments (the next step's resume record)
// waits for one slice, not for the whole file. A file still open elsewhere
// (a reader of the old cast, a mapping) or still named keeps every byte;
// false then, and where the system cannot tell (no leases). Only calls that
// are safe in a child forked from threads, which is where it runs.
bool ShrinkUnlinkedFile(int held);

}  // namespace tw::os
