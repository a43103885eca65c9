/*
 * Registers the five PromiseRef handle types with Qt's meta-type system under their written names,
 * so queued signals can carry them.
 */
#include "shell/framework/promise_ref.h"

void registerPromiseRefMetaTypes()
{
    qRegisterMetaType<PromiseRef<Vexa::Authenticator::AccountId>>("PromiseRef<Vexa::Authenticator::AccountId>");
    qRegisterMetaType<PromiseRef<std::string>>("PromiseRef<std::string>");
    qRegisterMetaType<PromiseRef<bool>>("PromiseRef<bool>");
    qRegisterMetaType<PromiseRef<int>>("PromiseRef<int>");
    qRegisterMetaType<PromiseRef<size_t>>("PromiseRef<size_t>");
}
