/*
 * jobs.h: what the job scheduler's two halves share.
 *
 * engine.cpp is the part that runs by itself: the settings, the shared state, the launcher and
 * the worker processes, and the commit-time wake-up of the launcher.  jobs.cpp holds the
 * functions SQL calls: the calendar and interval evaluation, a job's code run in a session or
 * a worker, and the views' window on the running jobs.  Both include this header after
 * zarvik.h.
 */
#ifndef ZARVIK_JOBS_H
#define ZARVIK_JOBS_H

#include "zarvik.h"

extern "C" {
#include "datatype/timestamp.h"
}

/* ---- engine.cpp ---- */

/* Load-time set-up: settings, shared-memory request, the launcher (only when preloaded). */
void jobs_init();

/* Whether a launcher runs jobs by themselves: preloaded and zarvik.job_queue_processes > 0. */
bool jobs_engine_active();

/* Tells the launcher that database db has a job of owner due at due (earliest one counts). */
void jobs_publish(Oid db, TimestampTz due, Oid owner);

/* A running job as the shared state records it. */
struct JobRun {
    Oid database;
    Oid role;
    int64 job;
    int pid;
    TimestampTz started;
};

/* The jobs running in workers now, into runs[0..max); returns how many there are. */
int jobs_running(JobRun *runs, int max);

/* Whether job of database db runs in a worker now; *run filled when it does (run may be null). */
bool jobs_find_running(Oid db, int64 job, JobRun *run);

/* ---- jobs.cpp ---- */

/*
 * Runs a job's code as a DO block, as the current user: what is a PL/pgSQL block body
 * (job_type PLSQL_BLOCK or DBMS_JOB) or a procedure name (STORED_PROCEDURE, with arguments).
 * A worker (the owner's session) gives top_level, a memory context that outlasts the job's
 * transactions: the block then runs as a top-level statement and may COMMIT and ROLLBACK; the
 * caller must hold a transaction but neither an SPI connection nor an active snapshot.
 * Without top_level (a session's run, as zarvik_internal.job_execute switched to the owner)
 * the block runs inside the caller's transaction.
 */
void job_run_code(int64 job, const char *what, const char *job_type, ArrayType *arguments,
                  MemoryContext top_level);

/* Applies settings (a text array of name, value pairs) at session level (a worker's job). */
void job_apply_settings(ArrayType *settings);

#endif /* ZARVIK_JOBS_H */
