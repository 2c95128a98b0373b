#pragma once
// Crash logs "excptnNN.log" and dump files "VorlignDumpNN.dmp", written for a
// reported exception and by the one handler of fatal signals.
#include <string>

#include "vorlign/core/VkException.h"

void ResetExceptionLog();
// Result -1 when one of the first three texts is missing, else 0.
int SetExceptionLogInfo(const char* productName, const char* fileVersion, const char* buildNumber, const char* folder);
int WriteExceptionLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes the dump file; 0, or an error number when it could not be written.
int WriteMiniDump(const VK_EXCEPTION_POINTERS* pointers);
// Writes the crash log; always 0.
int TopLevelExceptionFilter(const VK_EXCEPTION_POINTERS* pointers);
// Resets the crash-log state and installs the handler of fatal signals
// (SEGV, BUS, FPE, ILL, ABRT), which writes the crash log and the dump in the
// log folder and then lets the process die with the same signal.
void InstallExceptionFilter();

// Name of the crash-log cause for a code ("EXCEPTION_..." or "UnKnown Exception Code XXXXXXXX").
std::string ExceptionCauseText(const VK_EXCEPTION_POINTERS* pointers);
// The first free "<folder>/<pattern with NN>" for 0..98, or 98 when all exist.
std::string NextNumberedFile(const std::string& folder, const char* pattern);
