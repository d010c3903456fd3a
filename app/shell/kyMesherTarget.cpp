#include "app/shell/kyMesherTarget.h"

namespace {

CkyStruct*& message_target()
{
    static CkyStruct* target = nullptr;
    return target;
}

} // namespace

void SetMesherMessageTarget(CkyStruct* model)
{
    message_target() = model;
}

void ForgetMesherMessageTarget(const CkyStruct* model)
{
    if (message_target() == model)
        message_target() = nullptr;
}

const CkyStruct* MesherMessageTarget()
{
    return message_target();
}

CkyStruct* MesherLineTarget()
{
    return message_target();
}
