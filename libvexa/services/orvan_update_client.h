#pragma once

// Sends one firmware image to the connected device as containers of type 2 and reports
// whether the device took it:
//   header container (42 bytes): 00 01, 01, image length (u32), 01, SHA-256 of the image,
//                                CRC-16/MODBUS over the 40 bytes before it;
//   header reply (4 bytes):      marker 1, status 1..7 (1: send the data), CRC;
//   data container:              the image, unchanged;
//   update reply (4 bytes):      marker 2, status 1..4 (1: accepted), CRC.
// Refusal statuses are the device's: a refusal fails with the status as uint8_t in `value`.
// Transport failures come back as the transfer client's own Result. Over a secure session,
// type 2 passes the session unencrypted.
//
// Log lines go to standard output. No thread and no lock of its own; sendUpdate blocks the
// caller for the whole exchange.

#include "link/container_transfer_client.h"
#include "link/result.h"
#include "services/firmware_file.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

class OrvanUpdateClient {
public:
    static constexpr size_t HeaderSize = 42;
    static constexpr size_t ReplySize = 4;
    // Images are smaller than this: the largest image a device takes is the largest member
    // of a firmware package.
    static constexpr uint64_t MaxUpdateSize = FirmwareFile::MaxMemberSize;

    explicit OrvanUpdateClient(std::shared_ptr<Vexa::ContainerTransferClient> transferClient);

    void setUpdateData(std::span<const uint8_t> data);
    // Reads the image from a file. Fails, with the update data left empty, when the file
    // cannot be opened or read or holds MaxUpdateSize bytes or more.
    Result setUpdateFile(const std::string& path);
    // Header, header reply, data, update reply. Fails at once without update data. The data is
    // kept, so the update may be sent again.
    Result sendUpdate();

    // The header container for an image, as sendUpdate sends it.
    static std::vector<uint8_t> makeHeader(std::span<const uint8_t> image);

private:
    enum class Reply { Header, Update };

    // Checks a reply of the given kind: success, or the failure Result to return.
    static Result checkReply(const std::vector<uint8_t>& reply, Reply kind);

    std::shared_ptr<Vexa::ContainerTransferClient> m_transferClient;
    std::vector<uint8_t> m_updateData;
};
