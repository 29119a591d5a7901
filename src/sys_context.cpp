/*
 * sys_context.cpp: SYS_CONTEXT('USERENV', parameter [, length]), what Oracle's built-in
 * context tells about the session, translated to what the server knows.
 *
 * Parameters and namespace are matched without regard to case.  An unknown USERENV parameter
 * raises 22023; any other namespace is a context that does not exist here and gives NULL.  The
 * result is cut to length bytes (default 256; a length outside 1 to 4000 is ignored, as Oracle
 * ignores it), never inside a character.
 */
#include "zarvik.h"
#include "application_info.h"

#include <unistd.h>

extern "C" {
#include "catalog/namespace.h"
#include "commands/dbcommands.h"
#include "libpq/hba.h"
#include "libpq/libpq-be.h"
#include "utils/inet.h"
}

namespace {

constexpr int DEFAULT_LENGTH = 256;
constexpr int MAX_LENGTH = 4000;

const char *current_schema_name()
{
    List *path = fetch_search_path(false);
    if (path == NIL)
        return nullptr;
    return get_namespace_name(linitial_oid(path));
}

const char *server_host_name()
{
    static char name[256];
    if (name[0] == '\0' && gethostname(name, sizeof(name) - 1) != 0)
        return nullptr;
    return name;
}

bool connected_by_socket()
{
    return MyProcPort != nullptr && MyProcPort->raddr.addr.ss_family != AF_UNIX;
}

/* The client's address, without a mask; NULL for a Unix-socket connection. */
const char *client_address()
{
    if (!connected_by_socket())
        return nullptr;
    return MyProcPort->remote_host;
}

/* The client's host name: resolved when log_hostname is on; the server's own for a local
 * connection; otherwise unknown. */
const char *client_host()
{
    if (MyProcPort == nullptr)
        return nullptr;
    if (!connected_by_socket())
        return server_host_name();
    return MyProcPort->remote_hostname;
}

/* The client's operating-system user: known to the server only through peer or ident
 * authentication, which name it. */
const char *client_os_user()
{
    const char *identity = zarvik_client_authn_id();
    if (identity == nullptr)
        return nullptr;
    UserAuth method = zarvik_client_auth_method();
    return method == uaPeer || method == uaIdent ? identity : nullptr;
}

const char *setting(const char *name)
{
    const char *value = GetConfigOption(name, true, false);
    return value != nullptr && value[0] != '\0' ? value : nullptr;
}

const char *date_language()
{
    const char *language = setting("zarvik.nls_date_language");
    return language != nullptr ? language : "AMERICAN";
}

/* Oracle's abbreviation of a language name (LANG): those of the languages Oracle lists most. */
const char *language_abbreviation(const char *language)
{
    static constexpr const char *ABBREVIATIONS[][2] = {
        {"AMERICAN", "US"}, {"ENGLISH", "GB"}, {"GERMAN", "D"},   {"FRENCH", "F"},
        {"SPANISH", "E"},   {"ITALIAN", "I"},  {"DUTCH", "NL"},   {"PORTUGUESE", "PT"},
        {"SWEDISH", "S"},   {"DANISH", "DK"},  {"NORWEGIAN", "N"}, {"FINNISH", "SF"},
        {"POLISH", "PL"},   {"CZECH", "CS"},   {"RUSSIAN", "RU"}, {"JAPANESE", "JA"},
    };
    for (const auto &a : ABBREVIATIONS)
        if (pg_strcasecmp(a[0], language) == 0)
            return a[1];
    return language;
}

/* Oracle's name of the database character set, where there is one. */
const char *oracle_charset()
{
    static constexpr struct
    {
        int encoding;
        const char *name;
    } CHARSETS[] = {
        {PG_UTF8, "AL32UTF8"},         {PG_SQL_ASCII, "US7ASCII"},    {PG_LATIN1, "WE8ISO8859P1"},
        {PG_LATIN9, "WE8ISO8859P15"},  {PG_WIN1252, "WE8MSWIN1252"}, {PG_EUC_JP, "JA16EUC"},
        {PG_SJIS, "JA16SJIS"},         {PG_LATIN2, "EE8ISO8859P2"},  {PG_WIN1250, "EE8MSWIN1250"},
        {PG_WIN1251, "CL8MSWIN1251"},  {PG_KOI8R, "CL8KOI8R"},       {PG_EUC_KR, "KO16KSC5601"},
        {PG_BIG5, "ZHT16BIG5"},        {PG_GBK, "ZHS16GBK"},
    };
    int encoding = GetDatabaseEncoding();
    for (const auto &c : CHARSETS)
        if (c.encoding == encoding)
            return c.name;
    return GetDatabaseEncodingName();
}

const char *pid_text()
{
    return psprintf("%d", MyProcPid);
}

/* The session's number: start time and process number, unique over the server's lifetime. */
const char *session_id()
{
    return psprintf(INT64_FORMAT, (static_cast<int64>(MyStartTime) << 22) |
                                      (static_cast<int64>(MyProcPid) & 0x3FFFFF));
}

const char *user_name(Oid role)
{
    return GetUserNameFromId(role, false);
}

struct parameter
{
    const char *name;
    const char *(*value)();
};

constexpr parameter USERENV[] = {
    {"ACTION", [] { return session_info_get(session_field::ACTION); }},
    {"AUTHENTICATED_IDENTITY", [] { return user_name(GetSessionUserId()); }},
    {"CLIENT_IDENTIFIER", [] { return session_info_get(session_field::CLIENT_IDENTIFIER); }},
    {"CLIENT_INFO", [] { return session_info_get(session_field::CLIENT_INFO); }},
    {"CLIENT_PROGRAM_NAME", [] { return setting("application_name"); }},
    {"CURRENT_SCHEMA", [] { return current_schema_name(); }},
    {"CURRENT_SCHEMAID",
     [] {
         List *path = fetch_search_path(false);
         return path == NIL ? static_cast<const char *>(nullptr)
                            : static_cast<const char *>(psprintf("%u", linitial_oid(path)));
     }},
    {"CURRENT_USER", [] { return user_name(GetUserId()); }},
    {"CURRENT_USERID", [] { return static_cast<const char *>(psprintf("%u", GetUserId())); }},
    {"DB_NAME", [] { return static_cast<const char *>(get_database_name(MyDatabaseId)); }},
    {"DB_UNIQUE_NAME", [] { return static_cast<const char *>(get_database_name(MyDatabaseId)); }},
    {"HOST", [] { return client_host(); }},
    {"INSTANCE_NAME", [] { return setting("cluster_name"); }},
    {"IP_ADDRESS", [] { return client_address(); }},
    {"ISDBA", [] { return superuser() ? "TRUE" : "FALSE"; }},
    {"LANG", [] { return language_abbreviation(date_language()); }},
    {"LANGUAGE",
     [] { return static_cast<const char *>(psprintf("%s_AMERICA.%s", date_language(), oracle_charset())); }},
    {"MODULE", [] { return session_info_get(session_field::MODULE); }},
    {"NLS_DATE_FORMAT", [] { return setting("zarvik.nls_date_format"); }},
    {"NLS_DATE_LANGUAGE", [] { return date_language(); }},
    {"OS_USER", [] { return client_os_user(); }},
    {"SERVER_HOST", [] { return server_host_name(); }},
    {"SESSIONID", [] { return session_id(); }},
    {"SESSION_USER", [] { return user_name(GetSessionUserId()); }},
    {"SESSION_USERID", [] { return static_cast<const char *>(psprintf("%u", GetSessionUserId())); }},
    {"SID", [] { return pid_text(); }},
    {"TERMINAL", [] { return client_host(); }},
};

/* The parameter's entry; nullptr when USERENV has no such parameter. */
const parameter *find_parameter(const char *name, int length)
{
    for (const parameter &p : USERENV)
        if (static_cast<int>(strlen(p.name)) == length && pg_strncasecmp(p.name, name, length) == 0)
            return &p;
    return nullptr;
}

bool is_userenv(text *ns)
{
    /* Blanks around a namespace are not part of it, as Oracle reads it. */
    const char *s = VARDATA_ANY(ns);
    int n = VARSIZE_ANY_EXHDR(ns);
    while (n > 0 && s[0] == ' ')
        s++, n--;
    while (n > 0 && s[n - 1] == ' ')
        n--;
    return n == 7 && pg_strncasecmp(s, "USERENV", 7) == 0;
}

} // namespace

ZARVIK_FUNCTION(zarvik_sys_context)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        PG_RETURN_NULL();
    text *ns = PG_GETARG_TEXT_PP(0);
    text *name = PG_GETARG_TEXT_PP(1);
    int limit = DEFAULT_LENGTH;
    if (PG_NARGS() > 2 && !PG_ARGISNULL(2))
    {
        int32 asked = PG_GETARG_INT32(2);
        if (asked >= 1 && asked <= MAX_LENGTH)
            limit = asked;
    }

    if (!is_userenv(ns))
        PG_RETURN_NULL();
    const parameter *p = find_parameter(VARDATA_ANY(name), VARSIZE_ANY_EXHDR(name));
    if (p == nullptr)
    {
        /* The name as given, but no more of it than a parameter name can have. */
        int length = VARSIZE_ANY_EXHDR(name);
        int shown = length <= NAMEDATALEN ? length : pg_mbcliplen(VARDATA_ANY(name), length, NAMEDATALEN);
        ereport(ERROR,
                (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                 errdetail("USERENV has no parameter \"%.*s%s\".", shown, VARDATA_ANY(name),
                           shown < length ? "..." : ""),
                 errhint("Parameters include CLIENT_IDENTIFIER, CLIENT_INFO, MODULE, ACTION, "
                         "CURRENT_SCHEMA, CURRENT_USER, SESSION_USER, DB_NAME, HOST, IP_ADDRESS, "
                         "SID and SESSIONID.")));
    }

    const char *value = p->value();
    if (value == nullptr)
        PG_RETURN_NULL();
    int bytes = strlen(value);
    if (bytes > limit)
        bytes = pg_mbcliplen(value, bytes, limit);
    /* Nothing left (a first character longer than length): Oracle's empty string, NULL. */
    if (bytes == 0)
        PG_RETURN_NULL();
    PG_RETURN_TEXT_P(cstring_to_text_with_len(value, bytes));
}
