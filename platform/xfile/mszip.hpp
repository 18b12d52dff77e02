// The compressed forms of X files: after the 16-byte header, the size of the whole expanded file (header included),
// then blocks of at most 32 KiB of the body, each its expanded size (16 bits), its packed size (16 bits, the mark
// included), the mark "CK" and the block deflated with the body before it as its dictionary.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

namespace plat::xfile {

// Expanded files larger than this are refused: models are far smaller.
constexpr uint32_t kMaxExpanded = 64u << 20;

// data: what follows the header. False when the framing, a block or the stated size is wrong.
bool mszip_expand(const uint8_t* data, size_t size, std::vector<uint8_t>* body);
// The blocks of a body, with the size word in front; appended to out.
bool mszip_pack(const uint8_t* body, size_t size, std::vector<uint8_t>* out);

} // namespace plat::xfile
