/*
 * others.cpp: general value functions, and the server-version functions, which report the
 * server headers this library was built against (not the running server).
 */
#include "zarvik.h"

namespace {

constexpr const char *PLATFORM_WORD = sizeof(void *) == 8 ? "64bit" : "32bit";

} // namespace

ZARVIK_FUNCTION(ora_get_major_version)
{
    PG_RETURN_TEXT_P(cstring_to_text("PostgreSQL " PG_VERSION));
}

ZARVIK_FUNCTION(ora_get_major_version_num)
{
    PG_RETURN_TEXT_P(cstring_to_text(PG_MAJORVERSION));
}

ZARVIK_FUNCTION(ora_get_full_version_num)
{
    PG_RETURN_TEXT_P(cstring_to_text(PG_VERSION));
}

ZARVIK_FUNCTION(ora_get_platform)
{
    PG_RETURN_TEXT_P(cstring_to_text(PLATFORM_WORD));
}

ZARVIK_FUNCTION(ora_get_status)
{
    PG_RETURN_TEXT_P(cstring_to_text("Production"));
}
