/*
 * extension.cpp: what the server sees of the library as a whole: the compatibility block,
 * load-time initialisation (the shared-memory request and the settings).
 */
#include "zarvik.h"
#include "formats.h"
#include "region.h"
#include "application_info.h"
#include "callstack.h"
#include "jobs/jobs.h"

extern "C" {
#include ZARVIK_TIMEZONE_HOOKS_H
#include "storage/ipc.h"
#include "storage/shmem.h"

PG_MODULE_MAGIC;

void _PG_init(void);
}

char *zarvik_nls_date_format = nullptr;
char *zarvik_timezone = nullptr;
bool zarvik_varchar2_null_safe_concat = false;
char *zarvik_nls_timestamp_format = nullptr;
char *zarvik_nls_timestamp_tz_format = nullptr;
char *zarvik_nls_date_language = nullptr;
char *zarvik_nls_numeric_characters = nullptr;
char *zarvik_nls_currency = nullptr;
char *zarvik_nls_iso_currency = nullptr;

namespace {

#if ZARVIK_HAS_SHMEM_REQUEST_HOOK
shmem_request_hook_type prev_shmem_request_hook = nullptr;

void zarvik_shmem_request()
{
    if (prev_shmem_request_hook)
        prev_shmem_request_hook();
    RequestAddinShmemSpace(region_shmem_request());
}
#endif

/*
 * The server's own check hook validates and normalises the zone; the show hook is left to the
 * server's default so that SHOW reports this setting's value rather than the session TimeZone.
 */
void define_settings()
{
    /*
     * The format settings are parsed by their check hooks, which refuse a text that is no
     * format model; the parsed model is kept with the value.
     */
    DefineCustomStringVariable("zarvik.nls_date_format",
                               "Oracle date format model of oradate text (its input and its casts to text).",
                               "Empty: the canonical form YYYY-MM-DD HH24:MI:SS.",
                               &zarvik_nls_date_format, nullptr, PGC_USERSET, 0,
                               nls_date_format_check, nls_date_format_assign, nullptr);
    DefineCustomStringVariable("zarvik.nls_timestamp_format",
                               "Oracle format model of to_char(timestamp) without a format.",
                               "Empty: zarvik.nls_date_format, or the server's text.",
                               &zarvik_nls_timestamp_format, "", PGC_USERSET, 0,
                               nls_timestamp_format_check, nls_timestamp_format_assign, nullptr);
    DefineCustomStringVariable("zarvik.nls_timestamp_tz_format",
                               "Oracle format model of to_char(timestamptz) without a format.",
                               "Empty: the server's text.",
                               &zarvik_nls_timestamp_tz_format, "", PGC_USERSET, 0,
                               nls_timestamp_tz_format_check, nls_timestamp_tz_format_assign,
                               nullptr);
    DefineCustomStringVariable("zarvik.nls_date_language",
                               "Language of month and day names in format models.",
                               "AMERICAN, ENGLISH, GERMAN, FRENCH, SPANISH or ITALIAN.",
                               &zarvik_nls_date_language, "AMERICAN", PGC_USERSET, 0,
                               nls_date_language_check, nls_date_language_assign, nullptr);
    DefineCustomStringVariable("zarvik.nls_numeric_characters",
                               "Decimal character and group separator of the D and G format elements.",
                               nullptr, &zarvik_nls_numeric_characters, ".,", PGC_USERSET, 0,
                               nls_numeric_characters_check, nls_numeric_characters_assign,
                               nullptr);
    DefineCustomStringVariable("zarvik.nls_currency",
                               "Local currency symbol of the L format element.",
                               nullptr, &zarvik_nls_currency, "$", PGC_USERSET, 0,
                               nls_currency_check, nls_currency_assign, nullptr);
    DefineCustomStringVariable("zarvik.nls_iso_currency",
                               "Territory whose ISO currency code the C format element writes.",
                               nullptr, &zarvik_nls_iso_currency, "AMERICA", PGC_USERSET, 0,
                               nls_iso_currency_check, nls_iso_currency_assign, nullptr);

    DefineCustomStringVariable("zarvik.timezone",
                               "Specify timezone used for sysdate function.",
                               nullptr, &zarvik_timezone, "GMT",
                               PGC_USERSET, 0, check_timezone, nullptr, nullptr);

    DefineCustomBoolVariable("zarvik.varchar2_null_safe_concat",
                             "Concatenate varchar2 values NULL-safely: a NULL operand counts as an empty string.",
                             nullptr, &zarvik_varchar2_null_safe_concat, false,
                             PGC_USERSET, 0, nullptr, nullptr, nullptr);

    /*
     * Only a preloaded library reserves its region at server start, so only then does the size
     * follow the setting; loaded later, the setting is fixed and shows the default size used.
     */
    DefineCustomIntVariable("zarvik.shared_memory_size",
                            "Size of the shared region of DBMS_PIPE and DBMS_ALERT.",
                            "Takes effect only with zarvik in shared_preload_libraries.",
                            &zarvik_shared_memory_size, static_cast<int>(SHMEMMSGSZ),
                            static_cast<int>(SHMEMMSGSZ), REGION_SIZE_MAX,
                            process_shared_preload_libraries_in_progress ? PGC_POSTMASTER
                                                                         : PGC_INTERNAL,
                            GUC_UNIT_BYTE, nullptr, nullptr, nullptr);
}

} // namespace

void _PG_init(void)
{
    /*
     * The region itself is created or attached lazily on first use; the request only counts
     * while the server starts up (the library on shared_preload_libraries).
     */
#if ZARVIK_HAS_SHMEM_REQUEST_HOOK
    prev_shmem_request_hook = shmem_request_hook;
    shmem_request_hook = zarvik_shmem_request;
#endif

    define_settings();
    jobs_init();
#if !ZARVIK_HAS_SHMEM_REQUEST_HOOK
    if (process_shared_preload_libraries_in_progress)
        RequestAddinShmemSpace(region_shmem_request());
#endif

    /* Session and process packages: the PL/pgSQL call stack, the application info array. */
    callstack_register_plugin();
    application_info_init();

    zarvik_reserve_guc_prefix("zarvik");
}
