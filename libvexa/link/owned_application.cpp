/*
 * Creates the Qt application object only when the process has none, with its arguments stored
 * beside it.
 */
#include "owned_application.h"

namespace Vexa {

std::unique_ptr<OwnedApplication> OwnedApplication::createIfMissing()
{
    if (QCoreApplication::instance() != nullptr)
        return nullptr;
    return std::make_unique<OwnedApplication>();
}

OwnedApplication::OwnedApplication()
    : m_application(m_argc, m_argv)
{
}

} // namespace Vexa
