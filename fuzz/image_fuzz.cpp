// Fuzzing picture decoding (PNG and JPEG, told apart by their signature) with arbitrary bytes,
// and the texture made of what decodes. Nothing may crash, leak, read out of bounds or take
// memory the picture's own header and bytes can't justify.
#include "FuzzSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::silenceLog();
    engine::Image* image = engine::Image::create();
    if (image->initWithImageData(data, size)) {
        if (image->getData().size() != size_t(image->getWidth()) * image->getHeight() * 4) std::abort();
        (void)image->pixelAt(image->getWidth() - 1, image->getHeight() - 1);
        (void)engine::Texture2D::createWithImage(image);
    }
    engine::AutoreleasePool::current().drain();
    return 0;
}
