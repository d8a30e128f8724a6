#pragma once
// Every status code the project produces or interprets, in one table: COM's own and Word's.

#include <cstdint>

namespace automation::status {

// COM and automation (winerror.h).
constexpr std::uint32_t kParamNotFound = 0x80020004;       // DISP_E_PARAMNOTFOUND
constexpr std::uint32_t kMemberNotFound = 0x80020003;      // DISP_E_MEMBERNOTFOUND
constexpr std::uint32_t kTypeMismatch = 0x80020005;        // DISP_E_TYPEMISMATCH
constexpr std::uint32_t kUnknownName = 0x80020006;         // DISP_E_UNKNOWNNAME
constexpr std::uint32_t kException = 0x80020009;           // DISP_E_EXCEPTION
constexpr std::uint32_t kParamNotOptional = 0x8002000F;    // DISP_E_PARAMNOTOPTIONAL
constexpr std::uint32_t kInvalidClassString = 0x800401F3;  // CO_E_CLASSSTRING
constexpr std::uint32_t kClassNotRegistered = 0x80040154;  // REGDB_E_CLASSNOTREG
constexpr std::uint32_t kServerExecFailure = 0x80080005;   // CO_E_SERVER_EXEC_FAILURE: it did not start
constexpr std::uint32_t kDisconnected = 0x80010108;        // RPC_E_DISCONNECTED: the server is gone
constexpr std::uint32_t kServerUnavailable = 0x800706BA;   // RPC_S_SERVER_UNAVAILABLE: its process ended
constexpr std::uint32_t kCallFailed = 0x800706BE;          // RPC_S_CALL_FAILED: it ended during the call
constexpr std::uint32_t kObjectNotConnected = 0x800401FD;  // CO_E_OBJNOTCONNECTED
constexpr std::uint32_t kCallRejected = 0x80010001;        // RPC_E_CALL_REJECTED: busy, given up
constexpr std::uint32_t kRetryLater = 0x8001010A;          // RPC_E_SERVERCALL_RETRYLATER: busy
constexpr std::uint32_t kCallCanceled = 0x80010002;        // RPC_E_CALL_CANCELED: given up by us

// Word's own errors, as a client sees them (FACILITY_CONTROL plus Word's error number).
namespace word {
constexpr std::uint32_t kCommandFailed = 0x800A1066;  // 4198: the command failed
constexpr std::uint32_t kNoDocument = 0x800A1098;     // 4248: no document is open
constexpr std::uint32_t kOutOfRange = 0x800A1200;     // 4608: the value is out of range
constexpr std::uint32_t kFileNotFound = 0x800A1436;   // 5174: the file could not be found
constexpr std::uint32_t kCannotOpen = 0x800A1472;     // 5234: the file could not be opened
constexpr std::uint32_t kWrongPassword = 0x800A1520;  // 5408: the document needs its password
constexpr std::uint32_t kNoSuchMember = 0x800A1735;   // 5941: the member of the collection does not exist
}  // namespace word

// A call given up or turned away, as a stop asked for during it gives.
constexpr bool isGivenUp(std::uint32_t status) {
  return status == kCallCanceled || status == kCallRejected || status == kRetryLater;
}

}  // namespace automation::status
