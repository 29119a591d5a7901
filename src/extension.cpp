/*
 * extension.cpp: what the server sees of the library as a whole: the compatibility block,
 * load-time initialisation (the shared-memory request and the settings).
 */
#include "zarvik.h"
#include "region.h"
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
    DefineCustomStringVariable("zarvik.nls_date_format",
                               "Emulate oracle's date output behaviour.",
                               nullptr, &zarvik_nls_date_format, nullptr,
                               PGC_USERSET, 0, nullptr, nullptr, nullptr);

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
    zarvik_reserve_guc_prefix("zarvik");
}
