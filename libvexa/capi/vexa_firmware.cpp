// vexa_uploadBleFirmware and vexa_yubikey_sign_data.

#include "capi/vexa.h"

#include "capi/c_entry.h"
#include "capi/session_state.h"
#include "capi/token_signing.h"
#include "services/orvan_update_client.h"

#include <filesystem>
#include <string>
#include <system_error>

using Vexa::Capi::guarded;
using Vexa::Capi::SessionState;

namespace {

constexpr uint16_t BleFirmwareUpdateFunction = 6646;

// Whether the file could be an update at all, judged before it is read: a regular file below
// the largest image an update carries. Other files (a device, a pipe) are left to the read,
// which stops at that size as well.
bool mayBeAnImage(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status))
        return false;
    if (!std::filesystem::is_regular_file(status))
        return !std::filesystem::is_directory(status);
    const auto size = std::filesystem::file_size(path, error);
    return !error && size < OrvanUpdateClient::MaxUpdateSize;
}

} // namespace

extern "C" {

uint8_t vexa_uploadBleFirmware(uint32_t slot, const char* path, uint16_t pathLen)
{
    return guarded("vexa_uploadBleFirmware", uint8_t{VEXA_UPLOAD_FAILED}, [&]() -> uint8_t {
        Vexa::Capi::Session* session = SessionState::process().session(slot);
        if (!session)
            return VEXA_UPLOAD_NO_SESSION;
        if (path == nullptr || pathLen == 0)
            return VEXA_UPLOAD_FILE_UNUSABLE;
        const std::string fileName(path, pathLen);
        if (fileName.find('\0') != std::string::npos || !mayBeAnImage(fileName))
            return VEXA_UPLOAD_FILE_UNUSABLE;
        OrvanUpdateClient update(session->client().containerTransferClient());
        if (!update.setUpdateFile(fileName).ok())
            return VEXA_UPLOAD_FILE_UNUSABLE;
        if (!session->client().execute(BleFirmwareUpdateFunction, session->master->dataMap()).ok())
            return VEXA_UPLOAD_REFUSED;
        return update.sendUpdate().ok() ? VEXA_UPLOAD_DONE : VEXA_UPLOAD_FAILED;
    });
}

uint8_t vexa_yubikey_sign_data(const uint8_t* data, uint16_t len, uint32_t pin, uint8_t* dst, uint16_t* inOutLen)
{
    return guarded("vexa_yubikey_sign_data", uint8_t{VEXA_SIGN_FAILED}, [&] {
        return Vexa::Capi::signWithYubiKey(Vexa::Capi::pcscYubiKey(), data, len, pin, dst, inOutLen);
    });
}

} // extern "C"
