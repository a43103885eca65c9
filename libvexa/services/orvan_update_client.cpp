/*
 * Sends a firmware image in two container exchanges through the transfer client. The first sends a
 * header built by makeHeader, the second the image itself. Each is followed by a reply that
 * checkReply turns into success or a failure. The image, set by setUpdateData or setUpdateFile,
 * stays in m_updateData after sending.
 */
#include "services/orvan_update_client.h"

#include "link/crc16.h"
#include "link/data_stream.h"
#include "link/plix_packet.h"
#include "security/crypto.h"

#include <fstream>
#include <iostream>

namespace {

constexpr uint16_t kHeaderTag = 0x0100;
constexpr uint8_t kHeaderOne = 1;
constexpr uint8_t kHeaderReplyMarker = 1;
constexpr uint8_t kUpdateReplyMarker = 2;
constexpr uint8_t kAccepted = 1;
constexpr uint8_t kLastHeaderStatus = 7;
constexpr uint8_t kLastUpdateStatus = 4;
constexpr plix_container_type_t kType = PLIX_CONTAINER_FIRMWARE_UPDATE;

void log(const std::string& text)
{
    std::cout << "OrvanUpdateClient::" << text << std::endl;
}

} // namespace

OrvanUpdateClient::OrvanUpdateClient(std::shared_ptr<Vexa::ContainerTransferClient> transferClient)
    : m_transferClient(std::move(transferClient))
{
}

void OrvanUpdateClient::setUpdateData(std::span<const uint8_t> data)
{
    m_updateData.assign(data.begin(), data.end());
}

Result OrvanUpdateClient::setUpdateFile(const std::string& path)
{
    m_updateData.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return Result::failure();
    // Read at most one byte past the limit: the file's reported size is not trusted (a device
    // file or a growing file reports something else), only what can actually be read.
    std::vector<uint8_t> data(MaxUpdateSize, 0);
    // The buffer holds MaxUpdateSize bytes. A file of 1048575 bytes is read short and kept; one of
    // 1048576 bytes or more fills the buffer and is refused below.
    file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size()));
    const auto got = static_cast<size_t>(file.gcount());
    // Reaching end of file sets eof and fail but not bad, so a short file passes here; bad marks a
    // real read error.
    if (file.bad()) {
        log("setUpdateFile: file could not be read.");
        return Result::failure();
    }
    if (got == data.size()) {
        log("setUpdateFile: file is too large, an image has at most " + std::to_string(MaxUpdateSize - 1) + " bytes.");
        return Result::failure();
    }
    data.resize(got);
    m_updateData = std::move(data);
    return Result::success();
}

std::vector<uint8_t> OrvanUpdateClient::makeHeader(std::span<const uint8_t> image)
{
    std::vector<uint8_t> header(HeaderSize, 0);
    DataStream out(header);
    // The tag (2 bytes), one byte, the length (4), one byte and the 32-byte hash make 40 bytes.
    // The CRC over them fills the last two of the 42.
    out << kHeaderTag << kHeaderOne << static_cast<uint32_t>(image.size()) << kHeaderOne
        << Vexa::Crypto::Sha256(Vexa::ByteSpan(image));
    out << crc16_modbus(header.data(), HeaderSize - 2);
    return header;
}

Result OrvanUpdateClient::checkReply(const std::vector<uint8_t>& reply, Reply kind)
{
    const bool header = kind == Reply::Header;
    const std::string what = header ? "header reply" : "update reply";
    if (reply.size() != ReplySize) {
        log("sendUpdate: " + what + " has wrong size.");
        return Result::failure();
    }
    DataStream in(reply);
    uint8_t marker = 0;
    uint8_t status = 0;
    uint16_t crc = 0;
    in >> marker >> status >> crc;
    const uint8_t expectedMarker = header ? kHeaderReplyMarker : kUpdateReplyMarker;
    const uint8_t lastStatus = header ? kLastHeaderStatus : kLastUpdateStatus;
    // The CRC covers the marker and status bytes only. A status of 0, or above the last status for
    // this reply kind, counts as a malformed reply rather than a refusal.
    if (crc != crc16_modbus(reply.data(), 2) || marker != expectedMarker || status == 0 || status > lastStatus) {
        log("sendUpdate: " + what + " is not valid.");
        return Result::failure();
    }
    if (status != kAccepted) {
        log("sendUpdate: got " + what + " " + std::to_string(status));
        // The device's status travels in the failure, so the caller can tell refusal reasons
        // apart.
        return Result::failure(status);
    }
    return Result::success();
}

Result OrvanUpdateClient::sendUpdate()
{
    if (m_updateData.empty())
        return Result::failure();

    Result result = m_transferClient->sendContainer(makeHeader(m_updateData), kType);
    // Code 1 from the transfer client is treated as a transport failure and returned unchanged.
    if (result.code == 1) {
        log("sendUpdate: failed to send header.");
        return result;
    }
    result = m_transferClient->receiveReply(kType);
    if (result.code == 1) {
        log("sendUpdate: failed to receive header reply.");
        return result;
    }
    // A refused or malformed header reply stops the exchange here, before any image byte is sent.
    if (Result refused = checkReply(m_transferClient->replyDataGet(kType), Reply::Header); refused.code != 0)
        return refused;

    result = m_transferClient->sendContainer(m_updateData, kType);
    if (result.code == 1) {
        log("sendUpdate: failed to send update data.");
        return result;
    }
    result = m_transferClient->receiveReply(kType);
    if (result.code == 1) {
        log("sendUpdate: failed to receive update reply.");
        return result;
    }
    if (Result refused = checkReply(m_transferClient->replyDataGet(kType), Reply::Update); refused.code != 0)
        return refused;
    // On acceptance, the result of the last receiveReply is returned.
    return result;
}
