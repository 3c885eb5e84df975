// The current engine's lock calls, guards and exports.
#include "host/engine_lock.h"

#include "engine/lumarind_api.h"
#include "host/engine.h"

namespace host {

// Sends lock requests to the current engine's EngineLock, for scopes through the two guards and
// for callers of the exports. A guard remembers whether its acquire succeeded and releases only
// then. The engine is looked up anew on each call, so a lock has to be released while the engine
// that granted it is still current.
WriteLockGuard::WriteLockGuard() : held_(Acquire_Write_Lock() != 0) {}

WriteLockGuard::~WriteLockGuard() {
    if (held_) Release_Write_Lock();
}

ReadLockGuard::ReadLockGuard() : held_(Acquire_Read_Lock() != 0) {}

ReadLockGuard::~ReadLockGuard() {
    if (held_) Release_Read_Lock();
}

i32 Acquire_Write_Lock() {
    host::Engine* engine = current_engine();
    return engine ? engine->lock().acquire_write() : 0;
}

void Release_Write_Lock() {
    if (host::Engine* engine = current_engine()) engine->lock().release_write();
}

i32 Acquire_Read_Lock() {
    host::Engine* engine = current_engine();
    return engine ? engine->lock().acquire_read() : 0;
}

void Release_Read_Lock() {
    if (host::Engine* engine = current_engine()) engine->lock().release_read();
}

}  // namespace host

using host::Acquire_Read_Lock;
using host::Acquire_Write_Lock;
using host::current_engine;

i32 LMGetSignalObject() {
    return Acquire_Write_Lock();
}

i32 LMReleaseSignalObject() {
    host::Engine* engine = current_engine();
    // An engine must exist and its lock accept the release; no engine, or nothing held, gives 0.
    return engine && engine->lock().release_write() ? 1 : 0;
}

i32 LMGetReadSignalObject() {
    return Acquire_Read_Lock();
}

i32 LMReleaseReadSignalObject() {
    host::Engine* engine = current_engine();
    return engine && engine->lock().release_read() ? 1 : 0;
}
