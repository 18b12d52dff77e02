// Bounded reads over a data object's packed values.
#include "platform/bytes.hpp"
#include "platform/xfile/xfile_data.hpp"

namespace plat::xfile {

// The test uses the bytes left, since at_ never passes size_, and a failed read leaves at_
// unmoved.
uint32_t ViewReader::u32() {
    if (size_ - at_ < 4) return ok_ = false, 0;
    at_ += 4;
    return rd_u32(data_, at_ - 4);
}

uint16_t ViewReader::u16() {
    if (size_ - at_ < 2) return ok_ = false, 0;
    at_ += 2;
    return rd_u16(data_, at_ - 2);
}

float ViewReader::f32() {
    if (size_ - at_ < 4) return ok_ = false, 0.0f;
    at_ += 4;
    return rd_f32(data_, at_ - 4);
}

const std::string& ViewReader::str() {
    // The failure path returns a reference, so its empty string must outlive the call.
    static const std::string kNone;
    const uint32_t i = u32();
    if (!ok_ || i >= strings_->size()) return ok_ = false, kNone;
    return (*strings_)[i];
}

} // namespace plat::xfile
