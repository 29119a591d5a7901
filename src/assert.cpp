/*
 * assert.cpp: DBMS_ASSERT, checks and quoting for strings spliced into dynamic SQL.
 *
 * An asserting function returns its argument exactly as it came (same bytes, same case and
 * spacing) or raises its one class-44 error.  Every failing step of a function raises the same
 * SQLSTATE and message, so a caller cannot probe which step rejected the string.  Errors that
 * the server's own name routines raise for malformed names are passed on unchanged.
 */
#include "zarvik.h"

extern "C" {
#include "catalog/namespace.h"
#include "catalog/pg_namespace.h"
#include "nodes/makefuncs.h"
#include "utils/acl.h"
#include "utils/datum.h"
#include "utils/regproc.h"
#include "utils/syscache.h"
}

#include <cctype>

namespace {

/* SQLSTATE 44001 to 44004: class 44, the number of the matching Oracle error. */
constexpr int ERROR_INVALID_SCHEMA_NAME = MAKE_SQLSTATE('4', '4', '0', '0', '1');
constexpr int ERROR_INVALID_OBJECT_NAME = MAKE_SQLSTATE('4', '4', '0', '0', '2');
constexpr int ERROR_STRING_IS_NOT_SIMPLE_SQL_NAME = MAKE_SQLSTATE('4', '4', '0', '0', '3');
constexpr int ERROR_STRING_IS_NOT_QUALIFIED_SQL_NAME = MAKE_SQLSTATE('4', '4', '0', '0', '4');

[[noreturn]] void invalid_schema_name()
{
    ereport(ERROR, (errcode(ERROR_INVALID_SCHEMA_NAME), errmsg("invalid schema name")));
}

[[noreturn]] void invalid_object_name()
{
    ereport(ERROR, (errcode(ERROR_INVALID_OBJECT_NAME), errmsg("invalid object name")));
}

[[noreturn]] void not_simple_sql_name()
{
    ereport(ERROR, (errcode(ERROR_STRING_IS_NOT_SIMPLE_SQL_NAME),
                    errmsg("string is not simple SQL name")));
}

[[noreturn]] void not_qualified_sql_name()
{
    ereport(ERROR, (errcode(ERROR_STRING_IS_NOT_QUALIFIED_SQL_NAME),
                    errmsg("string is not qualified SQL name")));
}

/*
 * The common frame of the asserting functions: a NULL or an empty argument fails.  Returns the
 * detoasted argument.
 */
text *checked_argument(FunctionCallInfo fcinfo, void (*fail)())
{
    if (PG_ARGISNULL(0))
        fail();
    text *str = PG_GETARG_TEXT_PP(0);
    if (VARSIZE_ANY_EXHDR(str) == 0)
        fail();
    return str;
}

/* Bytes are classified one by one: each byte of a multibyte character is judged on its own. */
inline bool is_name_char(char c)
{
    return isalnum(static_cast<unsigned char>(c)) || c == '_';
}

inline bool is_space(char c)
{
    return isspace(static_cast<unsigned char>(c)) != 0;
}

bool simple_name_is_valid(const char *s, int len)
{
    if (s[0] != '"')
    {
        for (int i = 0; i < len; i++)
            if (!is_name_char(s[i]))
                return false;
        return true;
    }

    if (len < 2 || s[len - 1] != '"')
        return false;
    /* Inside the quotes a quote stands only doubled, and the closing quote ends no pair. */
    for (int i = 1; i < len - 1; i++)
        if (s[i] == '"')
        {
            if (i + 1 >= len - 1 || s[i + 1] != '"')
                return false;
            i++;
        }
    return true;
}

/* Reads one part of a qualified name starting at p; returns the position after it or nullptr. */
const char *read_name_part(const char *p)
{
    if (*p == '"')
    {
        for (p++;; p++)
        {
            if (*p == '\0')
                return nullptr;
            if (*p == '"')
            {
                if (p[1] != '"')
                    return p + 1;
                p++;
            }
        }
    }

    const char *start = p;
    while (*p != '\0' && *p != '.' && !is_space(*p))
    {
        if (!is_name_char(*p))
            return nullptr;
        p++;
    }
    return p == start ? nullptr : p;
}

bool qualified_name_is_valid(const char *s)
{
    const char *p = s;

    while (is_space(*p))
        p++;
    /* White space alone is accepted: there is no part to be malformed. */
    if (*p == '\0')
        return true;

    for (;;)
    {
        p = read_name_part(p);
        if (p == nullptr)
            return false;
        while (is_space(*p))
            p++;
        if (*p != '.')
            return *p == '\0';
        p++;
        while (is_space(*p))
            p++;
    }
}

} // namespace

ZARVIK_FUNCTION(dbms_assert_enquote_literal)
{
    PG_RETURN_DATUM(DirectFunctionCall1(quote_literal, PG_GETARG_DATUM(0)));
}

ZARVIK_FUNCTION(dbms_assert_enquote_name)
{
    Datum quoted = DirectFunctionCall1(quote_ident, PG_GETARG_DATUM(0));

    /* Quoting first: the decision to quote is made on the name as written. */
    if (PG_GETARG_BOOL(1))
        quoted = DirectFunctionCall1Coll(lower, PG_GET_COLLATION(), quoted);
    PG_RETURN_DATUM(quoted);
}

ZARVIK_FUNCTION(dbms_assert_noop)
{
    /* Fully detoasted, so the copy has a plain four-byte header. */
    PG_RETURN_DATUM(datumCopy(PointerGetDatum(PG_GETARG_TEXT_P(0)), false, -1));
}

ZARVIK_FUNCTION(dbms_assert_simple_sql_name)
{
    text *str = checked_argument(fcinfo, not_simple_sql_name);

    if (!simple_name_is_valid(VARDATA_ANY(str), VARSIZE_ANY_EXHDR(str)))
        not_simple_sql_name();
    PG_RETURN_TEXT_P(str);
}

ZARVIK_FUNCTION(dbms_assert_qualified_sql_name)
{
    text *str = checked_argument(fcinfo, not_qualified_sql_name);

    if (!qualified_name_is_valid(text_to_cstring(str)))
        not_qualified_sql_name();
    PG_RETURN_TEXT_P(str);
}

ZARVIK_FUNCTION(dbms_assert_schema_name)
{
    text *str = checked_argument(fcinfo, invalid_schema_name);
    List *names = zarvik_qualified_name_list(text_to_cstring(str));

    if (list_length(names) != 1)
        invalid_schema_name();

    /* A schema the caller may not use is reported exactly like a missing one. */
    Oid schema = zarvik_schema_oid(strVal(linitial(names)));
    if (!OidIsValid(schema) || zarvik_schema_aclcheck(schema, GetUserId(), ACL_USAGE) != ACLCHECK_OK)
        invalid_schema_name();
    PG_RETURN_TEXT_P(str);
}

ZARVIK_FUNCTION(dbms_assert_object_name)
{
    text *str = checked_argument(fcinfo, invalid_object_name);
    List *names = zarvik_qualified_name_list(text_to_cstring(str));

    /* No lock: the answer is only as current as the moment of the call anyway. */
    if (!OidIsValid(zarvik_relation_oid_if_exists(makeRangeVarFromNameList(names))))
        invalid_object_name();
    PG_RETURN_TEXT_P(str);
}
