-- DBMS_JOB and DBMS_SCHEDULER as a session sees them: jobs stored transactionally, the views,
-- changes and their errors, ownership, and runs in the caller's session.  Every date given to
-- a job lies far ahead, so that the workers of a preloaded server run nothing here (the running
-- side is tested by test/stress/jobs).
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
-- The WARNING of a server without job workers is the subject of the suite jobs_warning.
SET client_min_messages = error;
SET zarvik.timezone = 'UTC';
SET TimeZone = 'UTC';
CREATE TABLE job_log (id serial, who text, usr text, sp text);
GRANT SELECT, INSERT ON job_log TO PUBLIC;
GRANT USAGE ON SEQUENCE job_log_id_seq TO PUBLIC;
CREATE FUNCTION log_it(who text) RETURNS void LANGUAGE sql
AS $$ INSERT INTO job_log (who, usr, sp) VALUES (who, current_user, current_setting('search_path')) $$;
CREATE PROCEDURE log_proc(who text, n int) LANGUAGE sql
AS $$ INSERT INTO job_log (who, usr, sp) VALUES (who || n, current_user, current_setting('search_path')) $$;

-- The views have Oracle's columns.
SELECT table_name, string_agg(column_name::text, ', ' ORDER BY ordinal_position) AS columns
FROM information_schema.columns
WHERE table_schema IN ('dbms_job', 'dbms_scheduler')
GROUP BY table_schema, table_name ORDER BY table_schema, table_name;

-- ---- DBMS_JOB ----

-- A job exists only once its transaction commits.
BEGIN;
CALL dbms_job.submit(NULL, 'log_it(''one'');', timestamp '3000-01-01 10:00', 'sysdate + 1');
SELECT count(*) AS inside FROM dbms_job.user_jobs;
ROLLBACK;
SELECT count(*) AS after_rollback FROM dbms_job.user_jobs;

DO $$
DECLARE
    j int8;
BEGIN
    CALL dbms_job.submit(j, 'log_it(''proc form'');', timestamp '3000-01-01 10:00', 'trunc(sysdate) + 1');
    RAISE NOTICE 'procedure form sets job: %', j IS NOT NULL;
END $$;
SELECT dbms_job.submit('BEGIN log_it(''block''); log_proc(''call'', 1); END;', timestamp '3000-01-02') AS j2 \gset
SELECT job = :j2 AS is_j2, log_user, priv_user, schema_user, last_date, this_date, next_date,
       total_time, broken, "interval", failures, what
FROM dbms_job.user_jobs ORDER BY job;

-- Changes: NULL leaves a value as it is; broken shows Oracle's 4000-01-01.
SELECT dbms_job.change(:j2, NULL, timestamp '3001-01-01', 'sysdate + 7');
SELECT dbms_job.what(:j2, 'log_it(''changed'');');
SELECT dbms_job.broken(:j2, true);
SELECT what, next_date, broken, "interval" FROM dbms_job.user_jobs WHERE job = :j2;
SELECT dbms_job.broken(:j2, false, timestamp '3002-02-02');
SELECT dbms_job."interval"(:j2, NULL);
SELECT next_date, broken, "interval" FROM dbms_job.user_jobs WHERE job = :j2;

-- Errors: NULLs, an unknown job, an interval that is not a future date.
SELECT stmt, e.state, e.message FROM (VALUES
    ($$SELECT dbms_job.submit(NULL, timestamp '3000-01-01')$$),
    ($$SELECT dbms_job.submit('null;', NULL::timestamp)$$),
    ($$SELECT dbms_job.submit('null;', timestamp '3000-01-01', 'sysdate - 1')$$),
    ($$SELECT dbms_job.submit('null;', timestamp '3000-01-01', 'no_such_column + 1')$$),
    ($$SELECT dbms_job.submit('null;', timestamp '3000-01-01', '''a text''')$$),
    ($$SELECT dbms_job.submit('null;', timestamp '3000-01-01', 'sysdate + 1) FROM pg_class; SELECT (1')$$),
    ($$SELECT dbms_job.remove(-5)$$),
    ($$SELECT dbms_job.remove(NULL)$$),
    ($$SELECT dbms_job.what(-5, 'null;')$$),
    ($$SELECT dbms_job.next_date(-5, NULL)$$),
    ($$SELECT dbms_job.broken(-5, NULL)$$),
    ($$SELECT dbms_job.run(-5)$$)
) v(stmt), LATERAL zk_error(stmt) e;

-- A run in the session: the interval is evaluated at the start, failures count nothing here
-- (the error reaches the caller), a job without an interval is removed after its run.
SELECT dbms_job.interval(:j2, 'sysdate + 1');
SELECT dbms_job.run(:j2);
SELECT who FROM job_log ORDER BY id;
SELECT last_date IS NOT NULL AS ran, next_date > oracle.sysdate() AS next_is_ahead, failures
FROM dbms_job.user_jobs WHERE job = :j2;
SELECT dbms_job.submit('BEGIN log_it(''once''); END;', timestamp '3000-01-01') AS j3 \gset
SELECT dbms_job.run(:j3);
SELECT count(*) AS once_left FROM dbms_job.user_jobs WHERE job = :j3;
SELECT dbms_job.submit('PERFORM 1 / 0;', timestamp '3000-01-01', 'sysdate + 1') AS j4 \gset
SELECT state, message FROM zk_error(format('SELECT dbms_job.run(%s)', :j4));
SELECT failures, broken FROM dbms_job.user_jobs WHERE job = :j4;
-- Bare calls become PERFORM or CALL; text in strings and comments is left alone.
SELECT dbms_job.submit($$log_it('a;b'); -- log_it('comment');
  public.log_proc('qualified', 2); IF true THEN log_it('then'); END IF;$$, timestamp '3000-01-01') AS j5 \gset
SELECT dbms_job.run(:j5);
SELECT who FROM job_log WHERE id > 2 ORDER BY id;

-- ---- Ownership: a role sees and changes only its own jobs; superusers all ----
SET client_min_messages = warning;
DROP ROLE IF EXISTS zk_job_alice;
DROP ROLE IF EXISTS zk_job_bob;
CREATE ROLE zk_job_alice LOGIN;
CREATE ROLE zk_job_bob LOGIN;
SET client_min_messages = error;
SET ROLE zk_job_alice;
SET search_path = public, oracle;
SELECT dbms_job.submit('log_it(''alice'');', timestamp '3000-01-01', 'sysdate + 1') AS ja \gset
RESET search_path;
SELECT count(*) AS alice_sees FROM dbms_job.user_jobs;
SET ROLE zk_job_bob;
SELECT count(*) AS bob_sees, (SELECT count(*) FROM dbms_job.all_jobs) AS bob_all,
       (SELECT count(*) FROM zarvik_internal.jobs) AS bob_table
FROM dbms_job.user_jobs;
SELECT stmt, e.state, e.message FROM (VALUES
    (format('SELECT dbms_job.remove(%s)', :ja)),
    (format('SELECT dbms_job.broken(%s, true)', :ja)),
    (format('SELECT dbms_job.change(%s, ''null;'', NULL, NULL)', :ja)),
    (format('SELECT dbms_job.run(%s)', :ja)),
    (format($f$SELECT zarvik_internal.job_execute(1, 'null;', 'DBMS_JOB', '{}', '{}', 'zk_job_alice')$f$)),
    (format($f$SELECT zarvik_internal.job_eval_interval('sysdate', '{}', 'zk_job_alice')$f$)),
    ($f$INSERT INTO zarvik_internal.jobs (owner, schema_user, job_type, what, time_zone, settings)
        VALUES ('zk_job_alice', 'public', 'DBMS_JOB', 'null;', 'UTC', '{}')$f$)
) v(stmt), LATERAL zk_error(stmt) e;
RESET ROLE;
-- A superuser sees every job and runs another role's job as that role, with its settings.
SELECT log_user, "interval" FROM dbms_job.all_jobs WHERE job = :ja;
SELECT count(*) AS superuser_own FROM dbms_job.user_jobs WHERE job = :ja;
SELECT dbms_job.run(:ja);
SELECT who, usr, sp FROM job_log WHERE who = 'alice';

-- ---- DBMS_SCHEDULER ----

SELECT dbms_scheduler.create_job('nightly', 'plsql_block', 'log_it(''nightly'');',
    start_date => timestamptz '3000-01-01 00:00', repeat_interval => 'FREQ=DAILY; BYHOUR=6',
    comments => 'a test job');
SELECT dbms_scheduler.create_job('"Proc Job"', 'STORED_PROCEDURE', 'log_proc', 2,
    start_date => timestamptz '3000-01-01 00:00', auto_drop => false);
SELECT job_name, job_type, job_action, start_date, repeat_interval, end_date, enabled, state,
       run_count, failure_count, next_run_date, auto_drop, comments
FROM dbms_scheduler.user_scheduler_jobs ORDER BY job_name;
SELECT dbms_scheduler.enable('nightly');
SELECT job_name, enabled, state, next_run_date FROM dbms_scheduler.user_scheduler_jobs ORDER BY job_name;
SELECT dbms_scheduler.set_attribute('nightly', 'repeat_interval', 'FREQ=WEEKLY; BYDAY=MON; BYHOUR=6');
SELECT dbms_scheduler.set_attribute('nightly', 'end_date', '3000-06-01 00:00+00');
SELECT repeat_interval, end_date, next_run_date FROM dbms_scheduler.user_scheduler_jobs WHERE job_name = 'NIGHTLY';
SELECT dbms_scheduler.disable('nightly');
SELECT enabled, state FROM dbms_scheduler.user_scheduler_jobs WHERE job_name = 'NIGHTLY';

-- Arguments of a procedure job, and a run in the session that the run log records.
SELECT dbms_scheduler.set_job_argument_value('"Proc Job"', 1, 'proc');
SELECT state, message FROM zk_error($$SELECT dbms_scheduler.enable('"Proc Job"')$$);
SELECT dbms_scheduler.set_job_argument_value('"Proc Job"', 2, '7');
SELECT dbms_scheduler.run_job('"Proc Job"');
SELECT who FROM job_log WHERE who = 'proc7';
SELECT job_name, status, "error#", run_duration IS NOT NULL AS timed FROM dbms_scheduler.user_scheduler_job_run_details;
SELECT run_count, last_start_date IS NOT NULL AS started FROM dbms_scheduler.user_scheduler_jobs WHERE job_name = 'Proc Job';

-- A repeat interval may also be an expression giving a date.
SELECT dbms_scheduler.create_job('by_expression', 'PLSQL_BLOCK', 'null;',
    start_date => timestamptz '3000-01-01', repeat_interval => 'systimestamp + interval ''1 hour''');
SELECT repeat_interval FROM dbms_scheduler.user_scheduler_jobs WHERE job_name = 'BY_EXPRESSION';

-- Errors.
SELECT stmt, e.state, e.message FROM (VALUES
    ($$SELECT dbms_scheduler.create_job('nightly', 'PLSQL_BLOCK', 'null;')$$),
    ($$SELECT dbms_scheduler.create_job('x', 'EXECUTABLE', '/bin/true')$$),
    ($$SELECT dbms_scheduler.create_job('x', 'PLSQL_BLOCK', 'null;', 1)$$),
    ($$SELECT dbms_scheduler.create_job('x', 'PLSQL_BLOCK', NULL)$$),
    ($$SELECT dbms_scheduler.create_job(NULL, 'PLSQL_BLOCK', 'null;')$$),
    ($$SELECT dbms_scheduler.create_job('x', 'PLSQL_BLOCK', 'null;', repeat_interval => 'FREQ=DAILY; BYHOUR=25')$$),
    ($$SELECT dbms_scheduler.create_job('x', 'PLSQL_BLOCK', 'null;', start_date => '3000-01-02', end_date => '3000-01-01')$$),
    ($$SELECT dbms_scheduler.create_job('x', 'STORED_PROCEDURE', 'log_proc(1)')$$),
    ($$SELECT dbms_scheduler.create_job('x', 'STORED_PROCEDURE', 'log_proc; drop table job_log')$$),
    ($$SELECT dbms_scheduler.set_attribute('nightly', 'repeat_interval', 'FREQ=MONTHLY; BYMONTHDAY=32')$$),
    ($$SELECT dbms_scheduler.set_attribute('nightly', 'color', 'red')$$),
    ($$SELECT dbms_scheduler.set_job_argument_value('"Proc Job"', 3, 'x')$$),
    ($$SELECT dbms_scheduler.enable('no_such_job')$$),
    ($$SELECT dbms_scheduler.stop_job('nightly')$$),
    ($$SELECT dbms_scheduler.drop_job('nightly, no_such_job')$$)
) v(stmt), LATERAL zk_error(stmt) e;
SELECT count(*) AS nightly_kept FROM dbms_scheduler.user_scheduler_jobs WHERE job_name = 'NIGHTLY';

-- Another role's jobs are not there for bob, and changing them is refused.
SET ROLE zk_job_bob;
SELECT count(*) AS bob_sees FROM dbms_scheduler.user_scheduler_jobs;
SELECT state, message FROM zk_error($$SELECT dbms_scheduler.drop_job('nightly')$$);
SELECT dbms_scheduler.create_job('nightly', 'PLSQL_BLOCK', 'null;');
SELECT job_name, state FROM dbms_scheduler.user_scheduler_jobs;
RESET ROLE;

SELECT dbms_scheduler.drop_job('nightly, "Proc Job", by_expression');
SELECT job_name FROM dbms_scheduler.user_scheduler_jobs;

-- The job tables are kept by pg_dump.
SELECT c::regclass AS dumped FROM pg_extension, unnest(extconfig) c
WHERE extname = 'zarvik' AND c::regclass::text LIKE 'zarvik_internal.job%' ORDER BY 1;

-- The run log keeps zarvik.job_log_history days (30 unless set); each run prunes it.
SHOW zarvik.job_log_history;
INSERT INTO zarvik_internal.job_run_details (owner, job_name, status, log_date)
SELECT CAST(zarvik_internal.job_current_role() AS regrole), 'OLD', 'SUCCEEDED', now() - d * interval '1 day'
FROM (VALUES (29), (31)) v(d);
SELECT zarvik_internal.job_prune_log();
SELECT extract(day FROM now() - log_date) AS days_old FROM zarvik_internal.job_run_details WHERE job_name = 'OLD';

DELETE FROM zarvik_internal.jobs;
DELETE FROM zarvik_internal.job_run_details;
DROP ROLE zk_job_alice;
DROP ROLE zk_job_bob;
