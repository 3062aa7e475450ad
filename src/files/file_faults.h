// The seam through which tests make the file layer fail: every operation is
// counted here before it touches the disk, so a test can fail the nth one,
// or watch a clean run to learn what there is to fail.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace qv {

enum class FileOp { Open, Create, Read, Write, Flush, Close, Rename, Remove, Link, Stat, Attr, SyncDir };

// Test hook: the nth next call (1 = the very next) of the operation fails
// with the given text; the file layer throws Failure as for a real failure.
void InjectFileFault(FileOp op, int nth, std::string text = "Disk full");
void ClearFileFaults();

// Test hook: told of every operation as it is asked for, before any injected
// fault, with the name the program gave the file; so a test can count the
// operations of a clean run and then fail each one in turn. Empty to stop.
using FileOpWatcher = std::function<void(FileOp op, std::string_view name)>;
void WatchFileOps(FileOpWatcher watcher);

// For the file layer's own sources: counts one call of op on dosName
// against the injected faults and the watcher, throwing when one falls due.
void CheckFileFault(FileOp op, std::string_view dosName);
// The same without throwing, for an operation that must do part of its
// work before it fails (a write that fills half, a close that still lets go
// of its descriptor): true, with the fault's text, when one falls due.
bool FileFaultDue(FileOp op, std::string_view dosName, std::string& text);

}  // namespace qv
