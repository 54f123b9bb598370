// The picture base: construction and the context handed in before loading.
#include "Picture.h"

namespace
{
const DWORD NAME_BUFFER_SIZE = 32;
} // namespace

CPicture::CPicture() : bOwnsObject(0), pContext(nullptr), dwKind(0), dwDataSize(0) {}

CPicture::~CPicture() {}

bool CPicture::Prepare(void* pContextIn)
{
    pContext = pContextIn;
    strName.AllocBuffer(NAME_BUFFER_SIZE);
    return true;
}
