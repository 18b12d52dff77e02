// The engine's QIM container: many small named images in one file, found by name, decoded to 8 bits a channel
// and presented as an in-memory DDS block; or copied into a locked 16- or 32-bit surface, with ordered dither.
#pragma once
#include <cstdint>

class CQimLoader {
public:
    CQimLoader() = default;
    CQimLoader(const CQimLoader&) = delete;
    CQimLoader& operator=(const CQimLoader&) = delete;

    virtual int Dither5(int value, int x, int y);
    virtual int Dither4(int value, int x, int y);
    // Converts every pixel between classes; a format above 7 leaves the pixels untouched.
    virtual void ConvertTo32(uint32_t width, uint32_t height, uint32_t source_format, const uint8_t* source,
                             uint32_t target_format, uint8_t* target);
    // The decoded size of the named image (0 when it is not found or its entry is damaged); with a buffer, the
    // pixels are decoded into it.
    virtual uint32_t ReadEntry(const char* path, const char* name, uint32_t* width, uint32_t* height, uint8_t* buffer,
                               uint32_t* format);
    virtual uint32_t GetDataSize(uint32_t width, uint32_t height, uint32_t format);
    virtual bool IsCompressed(uint32_t format);
    // False when the input ends before the decoded size is reached.
    virtual bool DecodeLzss(const uint8_t* input, uint32_t input_size, uint8_t* output, uint32_t decoded_size);
    virtual ~CQimLoader();
    // Null on success, otherwise the text of the failure.
    virtual const char* Load(const char* path, const char* name);
    virtual void Free();
    virtual uint8_t* GetBuffer(uint8_t** block, uint32_t* pitch);
    virtual void GetSize(uint32_t* width, uint32_t* height);
    virtual uint32_t GetDdsSize();
    virtual uint8_t* GetDds();
    // The destination holds height rows of pitch bytes; false for a format it does not handle or without an image.
    virtual bool CopyToSurface(uint8_t* destination, uint32_t pitch, uint32_t format);
    virtual bool CopyToSurfaceDithered(uint8_t* destination, uint32_t pitch, uint32_t format);

private:
    bool copy_to_surface(uint8_t* destination, uint32_t pitch, uint32_t format, bool dither);

    uint8_t* dds_ = nullptr;
    uint32_t width_ = 0;
    uint32_t height_ = 0;
    uint32_t pitch_ = 0;
};
