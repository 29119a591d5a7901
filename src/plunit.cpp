/*
 * plunit.cpp: PLUnit, assertions for unit tests written in SQL or PL/pgSQL.
 *
 * Every assertion exists with and without a trailing message argument; both SQL forms bind to
 * exports that run the same code, and the number of arguments passed tells them apart.  Order
 * of checks in every call: the message (a NULL one is an error even when the assertion holds),
 * then the NULL tests, then the range check, then the comparison.
 */
#include "zarvik.h"

extern "C" {
#include "catalog/pg_collation.h"
#include "parser/parse_oper.h"
}

#include <cmath>

namespace {

/*
 * The equality function of a call site, kept in its function-call information so that the
 * operator lookup runs once per call site.  The function's own call information is kept with
 * it, so later calls do not look the function up again either.
 */
struct EqualityCache
{
    Oid argtype; /* the argument type the function was looked up for */
    Oid fn_oid;
    FmgrInfo fn_info;
};

/* The text of a failed assertion, or of the default, as a NUL-terminated string. */
const char *assert_get_message(FunctionCallInfo fcinfo, int position, const char *default_message)
{
    if (PG_NARGS() != position)
        return default_message;
    if (PG_ARGISNULL(position - 1))
        ereport(ERROR, (errcode(ERRCODE_NULL_VALUE_NOT_ALLOWED), errmsg("message is NULL"),
                        errdetail("Message may not be NULL.")));
    return text_to_cstring(PG_GETARG_TEXT_PP(position - 1));
}

/* The message goes through "%s": a percent sign written by the test author is no format. */
[[noreturn]] void assertion_failed(const char *message, const char *detail)
{
    ereport(ERROR, (errcode(ERRCODE_CHECK_VIOLATION), errmsg("%s", message), errdetail("%s", detail)));
}

EqualityCache *equality_function(FunctionCallInfo fcinfo)
{
    FmgrInfo *flinfo = fcinfo->flinfo;

    Oid argtype = get_fn_expr_argtype(flinfo, 0);
    if (!OidIsValid(argtype))
        elog(ERROR, "could not determine data type of input");

    /* Kept per call site, and taken again should the site ever see another type. */
    auto *cache = static_cast<EqualityCache *>(flinfo->fn_extra);
    if (cache != nullptr && cache->argtype == argtype)
        return cache;

    Oid eq_operator = InvalidOid;
    get_sort_group_operators(argtype, false, true, false, nullptr, &eq_operator, nullptr, nullptr);
    Oid fn_oid = get_opcode(eq_operator);
    if (!OidIsValid(fn_oid))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("unknown equal operand for datatype")));

    if (cache == nullptr)
        cache = static_cast<EqualityCache *>(MemoryContextAlloc(flinfo->fn_mcxt, sizeof(EqualityCache)));
    cache->argtype = InvalidOid; /* not valid until the lookup below is complete */
    flinfo->fn_extra = cache;
    cache->fn_oid = fn_oid;
    fmgr_info_cxt(fn_oid, &cache->fn_info, flinfo->fn_mcxt);
    cache->argtype = argtype;
    return cache;
}

/*
 * True when both values are present and equal.  The comparison runs under the database's
 * default collation whatever collation the call carries, so a test does not pass or fail
 * depending on the collation of the column it happens to read.
 */
bool assert_equals_base(FunctionCallInfo fcinfo)
{
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1))
        return false;
    EqualityCache *cache = equality_function(fcinfo);
    Datum result = FunctionCall2Coll(&cache->fn_info, DEFAULT_COLLATION_OID, PG_GETARG_DATUM(0),
                                     PG_GETARG_DATUM(1));
    return DatumGetBool(result);
}

/* Whether the call has a NULL among its first three arguments (expected, actual, range). */
bool has_null_range_argument(FunctionCallInfo fcinfo)
{
    return PG_ARGISNULL(0) || PG_ARGISNULL(1) || PG_ARGISNULL(2);
}

/* The range comparison, once the NULL tests have passed: a NaN anywhere makes it false. */
bool assert_equals_range_base(FunctionCallInfo fcinfo)
{
    float8 expected = PG_GETARG_FLOAT8(0);
    float8 actual = PG_GETARG_FLOAT8(1);
    float8 range = PG_GETARG_FLOAT8(2);

    if (range < 0)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("cannot set range to negative number")));
    return range > std::fabs(expected - actual);
}

constexpr const char *TRUE_MESSAGE = "plunit.assert_true exception";
constexpr const char *TRUE_DETAIL = "Plunit.assertation fails (assert_true).";
constexpr const char *FALSE_MESSAGE = "plunit.assert_false exception";
constexpr const char *FALSE_DETAIL = "Plunit.assertation fails (assert_false).";
constexpr const char *NULL_MESSAGE = "plunit.assert_null exception";
constexpr const char *NULL_DETAIL = "Plunit.assertation fails (assert_null).";
constexpr const char *NOT_NULL_MESSAGE = "plunit.assert_not_null exception";
constexpr const char *NOT_NULL_DETAIL = "Plunit.assertation fails (assert_not_null).";
constexpr const char *EQUALS_MESSAGE = "plunit.assert_equal exception";
constexpr const char *EQUALS_DETAIL = "Plunit.assertation fails (assert_equals).";
constexpr const char *NOT_EQUALS_MESSAGE = "plunit.assert_not_equal exception";
constexpr const char *NOT_EQUALS_DETAIL = "Plunit.assertation fails (assert_not_equals).";
constexpr const char *FAIL_MESSAGE = "plunit.assert_fail exception";
constexpr const char *FAIL_DETAIL = "Plunit.assertation (assert_fail).";

void assert_true(FunctionCallInfo fcinfo)
{
    const char *message = assert_get_message(fcinfo, 2, TRUE_MESSAGE);
    if (PG_ARGISNULL(0) || !PG_GETARG_BOOL(0))
        assertion_failed(message, TRUE_DETAIL);
}

void assert_false(FunctionCallInfo fcinfo)
{
    const char *message = assert_get_message(fcinfo, 2, FALSE_MESSAGE);
    if (PG_ARGISNULL(0) || PG_GETARG_BOOL(0))
        assertion_failed(message, FALSE_DETAIL);
}

void assert_null(FunctionCallInfo fcinfo)
{
    const char *message = assert_get_message(fcinfo, 2, NULL_MESSAGE);
    if (!PG_ARGISNULL(0))
        assertion_failed(message, NULL_DETAIL);
}

void assert_not_null(FunctionCallInfo fcinfo)
{
    const char *message = assert_get_message(fcinfo, 2, NOT_NULL_MESSAGE);
    if (PG_ARGISNULL(0))
        assertion_failed(message, NOT_NULL_DETAIL);
}

void assert_equals(FunctionCallInfo fcinfo)
{
    const char *message = assert_get_message(fcinfo, 3, EQUALS_MESSAGE);
    if (!assert_equals_base(fcinfo))
        assertion_failed(message, EQUALS_DETAIL);
}

void assert_not_equals(FunctionCallInfo fcinfo)
{
    const char *message = assert_get_message(fcinfo, 3, NOT_EQUALS_MESSAGE);
    if (PG_ARGISNULL(0) || PG_ARGISNULL(1) || assert_equals_base(fcinfo))
        assertion_failed(message, NOT_EQUALS_DETAIL);
}

void assert_equals_range(FunctionCallInfo fcinfo)
{
    const char *message = assert_get_message(fcinfo, 4, EQUALS_MESSAGE);
    if (has_null_range_argument(fcinfo) || !assert_equals_range_base(fcinfo))
        assertion_failed(message, EQUALS_DETAIL);
}

void assert_not_equals_range(FunctionCallInfo fcinfo)
{
    const char *message = assert_get_message(fcinfo, 4, NOT_EQUALS_MESSAGE);
    if (has_null_range_argument(fcinfo) || assert_equals_range_base(fcinfo))
        assertion_failed(message, NOT_EQUALS_DETAIL);
}

[[noreturn]] void fail(FunctionCallInfo fcinfo)
{
    assertion_failed(assert_get_message(fcinfo, 1, FAIL_MESSAGE), FAIL_DETAIL);
}

} // namespace

/* Each pair of exports shares one body; PG_NARGS() tells whether a message came along. */
#define PLUNIT_PAIR(export_name, body)                                                              \
    ZARVIK_FUNCTION(export_name)                                                                    \
    {                                                                                               \
        body(fcinfo);                                                                               \
        PG_RETURN_VOID();                                                                           \
    }                                                                                               \
    ZARVIK_FUNCTION(export_name##_message)                                                          \
    {                                                                                               \
        body(fcinfo);                                                                               \
        PG_RETURN_VOID();                                                                           \
    }

PLUNIT_PAIR(plunit_assert_true, assert_true)
PLUNIT_PAIR(plunit_assert_false, assert_false)
PLUNIT_PAIR(plunit_assert_null, assert_null)
PLUNIT_PAIR(plunit_assert_not_null, assert_not_null)
PLUNIT_PAIR(plunit_assert_equals, assert_equals)
PLUNIT_PAIR(plunit_assert_not_equals, assert_not_equals)
PLUNIT_PAIR(plunit_assert_equals_range, assert_equals_range)
PLUNIT_PAIR(plunit_assert_not_equals_range, assert_not_equals_range)

ZARVIK_FUNCTION(plunit_fail)
{
    fail(fcinfo);
}

ZARVIK_FUNCTION(plunit_fail_message)
{
    fail(fcinfo);
}
