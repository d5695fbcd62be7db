// Small PNG files assembled chunk by chunk, so that tests can damage them at exact places.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct PngChunk {
    std::string type;
    std::vector<uint8_t> data;
    // The length written into the file when it is not the data's own.
    std::optional<uint32_t> storedLength = std::nullopt;
};

inline void appendBigEndian32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The chunks of a size x size grey-and-alpha image with a gamma chunk: IHDR, gAMA, IDAT, IEND.
inline std::vector<PngChunk> greyAlphaChunks(uint32_t size)
{
    std::vector<uint8_t> header;
    appendBigEndian32(header, size);
    appendBigEndian32(header, size);
    header.insert(header.end(), {8, 4, 0, 0, 0});
    std::vector<uint8_t> gamma;
    appendBigEndian32(gamma, 45455);
    // Each row: filter byte 0, then grey and alpha for every pixel.
    std::vector<uint8_t> rows;
    for (uint32_t y = 0; y < size; ++y) {
        rows.push_back(0);
        for (uint32_t x = 0; x < size; ++x)
            rows.insert(rows.end(), {static_cast<uint8_t>(x * 8), 255});
    }
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::vector<uint8_t> packed(packedSize);
    compress2(packed.data(), &packedSize, rows.data(), static_cast<uLong>(rows.size()), 9);
    packed.resize(packedSize);
    return {{"IHDR", header}, {"gAMA", gamma}, {"IDAT", packed}, {"IEND", {}}};
}

// The signature and the chunks, each with its length, type, data and CRC.
inline std::vector<uint8_t> encodePng(const std::vector<PngChunk>& chunks)
{
    std::vector<uint8_t> bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    for (const PngChunk& chunk : chunks) {
        appendBigEndian32(bytes, chunk.storedLength.value_or(static_cast<uint32_t>(chunk.data.size())));
        const size_t typeAt = bytes.size();
        bytes.insert(bytes.end(), chunk.type.begin(), chunk.type.end());
        bytes.insert(bytes.end(), chunk.data.begin(), chunk.data.end());
        const uLong crc = crc32(0, bytes.data() + typeAt, static_cast<uInt>(bytes.size() - typeAt));
        appendBigEndian32(bytes, static_cast<uint32_t>(crc));
    }
    return bytes;
}

// A 32 x 32 grey-and-alpha image of about 126 bytes whose gAMA chunk claims 1,127 bytes.
inline std::vector<uint8_t> pngWithOverlongGamma()
{
    std::vector<PngChunk> chunks = greyAlphaChunks(32);
    chunks[1].storedLength = 1127;
    return encodePng(chunks);
}

// A whole, tiny PNG whose header declares width x height pixels, far more than its data holds.
inline std::vector<uint8_t> pngDeclaring(uint32_t width, uint32_t height)
{
    std::vector<PngChunk> chunks = greyAlphaChunks(1);
    chunks[0].data.clear();
    appendBigEndian32(chunks[0].data, width);
    appendBigEndian32(chunks[0].data, height);
    chunks[0].data.insert(chunks[0].data.end(), {8, 4, 0, 0, 0});
    chunks.erase(chunks.begin() + 1);
    return encodePng(chunks);
}
