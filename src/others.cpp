/*
 * others.cpp: general value functions, and the server-version functions, which report the
 * server headers this library was built against (not the running server).
 */
#include "zarvik.h"

namespace {

constexpr const char *PLATFORM_WORD = sizeof(void *) == 8 ? "64bit" : "32bit";

/*
 * The version string of the headers, without a packager's suffix: "15.20 (Debian ...)" is
 * reported as "15.20".
 */
text *built_version(const char *prefix)
{
    const char *version = PG_VERSION;
    StringInfoData buf;

    initStringInfo(&buf);
    appendStringInfoString(&buf, prefix);
    appendBinaryStringInfo(&buf, version, strcspn(version, " "));
    return cstring_to_text_with_len(buf.data, buf.len);
}

} // namespace

ZARVIK_FUNCTION(ora_get_major_version)
{
    PG_RETURN_TEXT_P(built_version("PostgreSQL "));
}

ZARVIK_FUNCTION(ora_get_major_version_num)
{
    PG_RETURN_TEXT_P(cstring_to_text(PG_MAJORVERSION));
}

ZARVIK_FUNCTION(ora_get_full_version_num)
{
    PG_RETURN_TEXT_P(built_version(""));
}

ZARVIK_FUNCTION(ora_get_platform)
{
    PG_RETURN_TEXT_P(cstring_to_text(PLATFORM_WORD));
}

ZARVIK_FUNCTION(ora_get_status)
{
    PG_RETURN_TEXT_P(cstring_to_text("Production"));
}
