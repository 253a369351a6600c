#pragma once
// Shared libraries loaded at run time and their functions found by name, as
// LoadLibrary, GetProcAddress and FreeLibrary do: a program that binds a
// layer by name runs on without it when the file is missing.
#include "platform/os/Process.h"
#include "platform/os/Win.h"

using FARPROC = void (*)();

// The library at `path` (a name without a folder is looked for beside the
// running program first); nullptr with ERROR_MOD_NOT_FOUND when it cannot
// be loaded. Each load is released by one FreeLibrary.
HMODULE LoadLibrary(LPCSTR path);
inline HMODULE LoadLibraryA(LPCSTR path) { return LoadLibrary(path); }
// The function of that name, nullptr with ERROR_PROC_NOT_FOUND.
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
BOOL FreeLibrary(HMODULE module);
