#pragma once

// Under Wine, makes the Linux C library (glibc) that Mesa's renderer allocates
// with keep the memory Mesa frees every frame, instead of giving it back to
// the system and faulting it in again the next frame. Does nothing on Windows
// and after the first call. See HostMallocWin32.cpp.
void RaiseHostMallocThresholdsUnderWine();
