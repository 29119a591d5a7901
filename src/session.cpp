/*
 * session.cpp: DBMS_SESSION: the session's identity, its client identifier, role checks and
 * sleeping; the sleep is shared with DBMS_LOCK.
 */
#include "zarvik.h"
#include "application_info.h"

#include <cmath>

extern "C" {
#include "utils/acl.h"
#include "utils/timestamp.h"
}

namespace {

/* A latch wait is given an int timeout: longer sleeps are cut into pieces of an hour. */
constexpr long LONGEST_WAIT_MS = 3600L * 1000L;

/* Sleeps longer than this many seconds (about 31 years) are taken as this long. */
constexpr double LONGEST_SLEEP_SECONDS = 1e9;

uint32 session_sleep_event()
{
    static uint32 event = 0;
    static bool known = false;
    if (!known)
    {
        event = zarvik_wait_event("DbmsSessionSleep");
        known = true;
    }
    return event;
}

} // namespace

void zarvik_sleep(double seconds, uint32 wait_event)
{
    if (seconds > LONGEST_SLEEP_SECONDS)
        seconds = LONGEST_SLEEP_SECONDS;
    TimestampTz deadline = GetCurrentTimestamp() + static_cast<int64>(seconds * 1000000.0);

    for (;;)
    {
        CHECK_FOR_INTERRUPTS();
        TimestampTz now = GetCurrentTimestamp();
        if (now >= deadline)
            break;
        /* Rounded up, so that the sleep never ends early. */
        int64 ms = (deadline - now + 999) / 1000;
        long timeout = ms > LONGEST_WAIT_MS ? LONGEST_WAIT_MS : static_cast<long>(ms);
        (void) WaitLatch(MyLatch, WL_LATCH_SET | WL_TIMEOUT | WL_EXIT_ON_PM_DEATH, timeout,
                         wait_event);
        ResetLatch(MyLatch);
    }
}

double zarvik_sleep_seconds(FunctionCallInfo fcinfo, int argno)
{
    if (PG_ARGISNULL(argno))
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("The time to sleep is NULL.")));
    double seconds = DatumGetFloat8(DirectFunctionCall1(numeric_float8, PG_GETARG_DATUM(argno)));
    if (std::isnan(seconds) || std::isinf(seconds) || seconds < 0)
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE), errmsg("invalid parameter"),
                        errdetail("The time to sleep must be a finite number of seconds, at least 0.")));
    return seconds;
}

/*
 * An identifier of this session among all live sessions, the same for as long as the session
 * lasts: its process number and start time in hexadecimal (14 characters).
 */
ZARVIK_FUNCTION(dbms_session_unique_session_id)
{
    char id[32];
    snprintf(id, sizeof(id), "%06X%08X", static_cast<unsigned>(MyProcPid) & 0xFFFFFFu,
             static_cast<unsigned>(MyStartTime));
    PG_RETURN_TEXT_P(cstring_to_text(id));
}

ZARVIK_FUNCTION(dbms_session_set_identifier)
{
    if (PG_ARGISNULL(0))
        session_info_set(session_field::CLIENT_IDENTIFIER, nullptr, 0);
    else
    {
        text *id = PG_GETARG_TEXT_PP(0);
        session_info_set(session_field::CLIENT_IDENTIFIER, VARDATA_ANY(id), VARSIZE_ANY_EXHDR(id));
    }
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_session_clear_identifier)
{
    session_info_set(session_field::CLIENT_IDENTIFIER, nullptr, 0);
    PG_RETURN_VOID();
}

ZARVIK_FUNCTION(dbms_session_sleep)
{
    zarvik_sleep(zarvik_sleep_seconds(fcinfo, 0), session_sleep_event());
    PG_RETURN_VOID();
}

/*
 * Whether the current user has the privileges of the role: the role is "enabled" for the
 * session.  The name is taken as given, then in lower case (Oracle's role names are upper case,
 * the server's usually lower case); an unknown role is not enabled.
 */
ZARVIK_FUNCTION(dbms_session_is_role_enabled)
{
    char *name = text_to_cstring(PG_GETARG_TEXT_PP(0));
    Oid role = get_role_oid(name, true);
    if (!OidIsValid(role))
    {
        for (char *p = name; *p; p++)
            *p = pg_ascii_tolower(static_cast<unsigned char>(*p));
        role = get_role_oid(name, true);
    }
    PG_RETURN_BOOL(OidIsValid(role) && has_privs_of_role(GetUserId(), role));
}
