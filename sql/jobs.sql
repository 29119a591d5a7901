-- DBMS_JOB and DBMS_SCHEDULER: jobs stored in tables of the extension and run by the server's
-- background workers (zarvik in shared_preload_libraries), each as the role that owns it.
CREATE SCHEMA dbms_job;
COMMENT ON SCHEMA dbms_job IS 'DBMS_JOB: jobs submitted in a transaction and run by the server''s background workers';
GRANT USAGE ON SCHEMA dbms_job TO PUBLIC;
CREATE SCHEMA dbms_scheduler;
COMMENT ON SCHEMA dbms_scheduler IS 'DBMS_SCHEDULER: named jobs on calendaring expressions, run by the server''s background workers';
GRANT USAGE ON SCHEMA dbms_scheduler TO PUBLIC;

-- The jobs of both packages.  Dates are absolute (timestamptz); DBMS_JOB shows them as
-- oradate in the zone zarvik.timezone, like sysdate.  A role reaches only its own rows (row
-- security); superusers all.
CREATE SEQUENCE zarvik_internal.job_seq;
COMMENT ON SEQUENCE zarvik_internal.job_seq IS 'numbers of DBMS_JOB and DBMS_SCHEDULER jobs';
GRANT USAGE ON SEQUENCE zarvik_internal.job_seq TO PUBLIC;
CREATE TABLE zarvik_internal.jobs (
    job int8 PRIMARY KEY DEFAULT pg_catalog.nextval('zarvik_internal.job_seq'),
    job_name text,                      -- DBMS_SCHEDULER's name; NULL for DBMS_JOB
    owner regrole NOT NULL,             -- the role the job runs as
    schema_user name NOT NULL,          -- the submitter's current schema
    job_type text NOT NULL,             -- DBMS_JOB, PLSQL_BLOCK or STORED_PROCEDURE
    what text NOT NULL,                 -- block body, or the procedure's name
    number_of_arguments int4 NOT NULL DEFAULT 0,
    arguments text[] NOT NULL DEFAULT '{}',
    repeat_interval text,               -- DBMS_JOB interval or DBMS_SCHEDULER repeat_interval
    time_zone text NOT NULL,            -- zone of the calendar (DBMS_JOB: of sysdate)
    start_date timestamptz,
    end_date timestamptz,
    next_date timestamptz,              -- NULL: not scheduled
    run_now bool NOT NULL DEFAULT false,  -- a run in a worker asked for by run_job
    enabled bool NOT NULL DEFAULT true,
    broken bool NOT NULL DEFAULT false,
    state text NOT NULL DEFAULT 'SCHEDULED',
    auto_drop bool NOT NULL DEFAULT false,
    max_failures int4,
    max_runs int8,
    job_class text,
    comments text,
    settings text[] NOT NULL,           -- the submitter's settings: name, value, name, value ...
    last_date timestamptz,              -- start of the last successful run
    last_start_date timestamptz,
    last_run_duration interval,
    total_time float8 NOT NULL DEFAULT 0,
    failures int4 NOT NULL DEFAULT 0,   -- failures since the last success
    run_count int8 NOT NULL DEFAULT 0,
    failure_count int8 NOT NULL DEFAULT 0
);
COMMENT ON TABLE zarvik_internal.jobs IS 'the jobs of DBMS_JOB and DBMS_SCHEDULER';
CREATE UNIQUE INDEX jobs_owner_name ON zarvik_internal.jobs ((owner::oid), job_name);
CREATE INDEX jobs_next_date ON zarvik_internal.jobs (next_date);

CREATE SEQUENCE zarvik_internal.job_log_seq;
COMMENT ON SEQUENCE zarvik_internal.job_log_seq IS 'numbers of the DBMS_SCHEDULER run log';
GRANT USAGE ON SEQUENCE zarvik_internal.job_log_seq TO PUBLIC;
CREATE TABLE zarvik_internal.job_run_details (
    log_id int8 PRIMARY KEY DEFAULT pg_catalog.nextval('zarvik_internal.job_log_seq'),
    log_date timestamptz NOT NULL DEFAULT pg_catalog.now(),
    owner regrole NOT NULL,
    job int8,
    job_name text NOT NULL,
    status text NOT NULL,
    error_number int4 NOT NULL DEFAULT 0,
    req_start_date timestamptz,
    actual_start_date timestamptz,
    run_duration interval,
    additional_info text
);
COMMENT ON TABLE zarvik_internal.job_run_details IS 'one row per run of a DBMS_SCHEDULER job';
CREATE INDEX job_run_details_log_date ON zarvik_internal.job_run_details (log_date);

SELECT pg_catalog.pg_extension_config_dump('zarvik_internal.jobs', '');
SELECT pg_catalog.pg_extension_config_dump('zarvik_internal.job_seq', '');
SELECT pg_catalog.pg_extension_config_dump('zarvik_internal.job_run_details', '');
SELECT pg_catalog.pg_extension_config_dump('zarvik_internal.job_log_seq', '');

-- The current role's OID (GetUserId()): what row security compares owners with.
CREATE FUNCTION zarvik_internal.job_current_role() RETURNS oid
AS 'MODULE_PATHNAME', 'zarvik_job_current_role' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_current_role() IS 'the current role, as the owner of jobs';

GRANT SELECT, INSERT, UPDATE, DELETE ON zarvik_internal.jobs, zarvik_internal.job_run_details TO PUBLIC;
ALTER TABLE zarvik_internal.jobs ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_jobs ON zarvik_internal.jobs
    USING (owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role());
ALTER TABLE zarvik_internal.job_run_details ENABLE ROW LEVEL SECURITY;
CREATE POLICY own_runs ON zarvik_internal.job_run_details
    USING (owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role());

-- Every committed change of a job tells the launcher its date.
CREATE FUNCTION zarvik_internal.job_wake() RETURNS trigger
AS 'MODULE_PATHNAME', 'zarvik_job_wake' LANGUAGE C VOLATILE PARALLEL UNSAFE;
CREATE TRIGGER job_wake AFTER INSERT OR UPDATE ON zarvik_internal.jobs
    FOR EACH ROW EXECUTE FUNCTION zarvik_internal.job_wake();

-- ---- Support in C ----
CREATE FUNCTION zarvik_internal.job_calendar_next(repeat_interval text, time_zone text,
    start_date timestamptz, after timestamptz) RETURNS timestamptz
AS 'MODULE_PATHNAME', 'zarvik_job_calendar_next' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_calendar_next(text, text, timestamptz, timestamptz) IS 'the first date of a calendaring expression after a date, in a time zone';
CREATE FUNCTION zarvik_internal.job_calendar_check(repeat_interval text) RETURNS void
AS 'MODULE_PATHNAME', 'zarvik_job_calendar_check' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_calendar_check(text) IS 'refuses a malformed calendaring expression';
CREATE FUNCTION zarvik_internal.job_settings() RETURNS text[]
AS 'MODULE_PATHNAME', 'zarvik_job_settings' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_settings() IS 'the session settings a job keeps, as name, value pairs';
CREATE FUNCTION zarvik_internal.job_eval_interval(expr text, settings text[], owner regrole)
RETURNS timestamptz
AS 'MODULE_PATHNAME', 'zarvik_job_eval_interval' LANGUAGE C VOLATILE PARALLEL UNSAFE;
COMMENT ON FUNCTION zarvik_internal.job_eval_interval(text, text[], regrole) IS 'the date an interval expression over sysdate gives now, as the job''s owner with its settings';
CREATE FUNCTION zarvik_internal.job_execute(job int8, what text, job_type text, arguments text[],
    settings text[], owner regrole) RETURNS void
AS 'MODULE_PATHNAME', 'zarvik_job_execute' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zarvik_internal.job_execute(int8, text, text, text[], text[], regrole) IS 'runs a job''s code in the session, as its owner with its settings';
CREATE FUNCTION zarvik_internal.job_running(OUT job int8, OUT pid int4, OUT role oid,
    OUT started timestamptz) RETURNS SETOF record
AS 'MODULE_PATHNAME', 'zarvik_job_running' LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zarvik_internal.job_running() IS 'the jobs of this database that workers run now';
CREATE FUNCTION zarvik_internal.job_is_running(job int8) RETURNS bool
AS 'MODULE_PATHNAME', 'zarvik_job_is_running' LANGUAGE C VOLATILE STRICT PARALLEL RESTRICTED;
COMMENT ON FUNCTION zarvik_internal.job_is_running(int8) IS 'whether a worker runs the job now';
CREATE FUNCTION zarvik_internal.job_signal(job int8, force bool) RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_job_signal' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zarvik_internal.job_signal(int8, bool) IS 'cancels (force: terminates) the worker running a job';
CREATE FUNCTION zarvik_internal.job_wait(job int8, timeout_ms int4) RETURNS bool
AS 'MODULE_PATHNAME', 'zarvik_job_wait' LANGUAGE C VOLATILE STRICT PARALLEL UNSAFE;
COMMENT ON FUNCTION zarvik_internal.job_wait(int8, int4) IS 'waits until no worker runs the job';
CREATE FUNCTION zarvik_internal.job_engine_active() RETURNS bool
AS 'MODULE_PATHNAME', 'zarvik_job_engine_active' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_engine_active() IS 'whether jobs run by themselves in this server';
CREATE FUNCTION zarvik_internal.job_owner_needs_login() RETURNS bool
AS 'MODULE_PATHNAME', 'zarvik_job_owner_needs_login' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION zarvik_internal.job_owner_needs_login() IS 'whether job workers can connect only as roles with LOGIN (before PostgreSQL 17)';

-- ---- Support in PL/pgSQL ----

-- oradate in the zone zarvik.timezone, to an absolute date and back.
CREATE FUNCTION zarvik_internal.job_from_oradate(d timestamp) RETURNS timestamptz
LANGUAGE sql STABLE PARALLEL SAFE SET search_path = pg_catalog, pg_temp
AS $$ SELECT pg_catalog.timezone(pg_catalog.current_setting('zarvik.timezone'), d) $$;
COMMENT ON FUNCTION zarvik_internal.job_from_oradate(timestamp) IS 'an oradate of zarvik.timezone as an absolute date';
CREATE FUNCTION zarvik_internal.job_to_oradate(t timestamptz) RETURNS oracle.oradate
LANGUAGE sql STABLE PARALLEL SAFE SET search_path = pg_catalog, pg_temp
AS $$ SELECT CAST(pg_catalog.timezone(pg_catalog.current_setting('zarvik.timezone'), t) AS oracle.oradate) $$;
COMMENT ON FUNCTION zarvik_internal.job_to_oradate(timestamptz) IS 'an absolute date as an oradate of zarvik.timezone';

-- The owner of any job (row security aside), for telling "not yours" from "not there".
CREATE FUNCTION zarvik_internal.job_owner(job int8) RETURNS oid
LANGUAGE sql STABLE SECURITY DEFINER PARALLEL SAFE SET search_path = pg_catalog, pg_temp
AS $$ SELECT j.owner::oid FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) $1 $$;
COMMENT ON FUNCTION zarvik_internal.job_owner(int8) IS 'the owner of a job';
CREATE FUNCTION zarvik_internal.job_owner_of(job_name text) RETURNS oid
LANGUAGE sql STABLE SECURITY DEFINER PARALLEL SAFE SET search_path = pg_catalog, pg_temp
AS $$ SELECT j.owner::oid FROM zarvik_internal.jobs j WHERE j.job_name OPERATOR(pg_catalog.=) $1 LIMIT 1 $$;
COMMENT ON FUNCTION zarvik_internal.job_owner_of(text) IS 'an owner of a scheduler job of that name';

-- The WARNING of a server where nothing runs by itself, and of an owner no worker can be.
CREATE FUNCTION zarvik_internal.job_notice(owner regrole) RETURNS void
LANGUAGE plpgsql STABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF NOT zarvik_internal.job_engine_active() THEN
        RAISE WARNING 'jobs do not run by themselves in this server'
            USING DETAIL = 'zarvik is not in shared_preload_libraries, or zarvik.job_queue_processes is 0.',
                  HINT = 'Run it in this session with dbms_job.run or dbms_scheduler.run_job, or preload zarvik.';
    ELSIF zarvik_internal.job_owner_needs_login()
          AND NOT (SELECT r.rolcanlogin FROM pg_catalog.pg_roles r WHERE r.oid OPERATOR(pg_catalog.=) owner) THEN
        RAISE WARNING 'jobs of role "%" do not run by themselves', owner
            USING DETAIL = 'Before PostgreSQL 17 a job worker can connect only as a role with LOGIN.';
    END IF;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_notice(regrole) IS 'warns when the jobs of a role will not run by themselves';

-- A DBMS_JOB job, locked for a change; 42501 for another role's job.
CREATE FUNCTION zarvik_internal.job_lock(job int8) RETURNS zarvik_internal.jobs
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs;
BEGIN
    IF job IS NULL THEN
        RAISE EXCEPTION 'job must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    SELECT * INTO r FROM zarvik_internal.jobs j
    WHERE j.job OPERATOR(pg_catalog.=) job_lock.job
      AND j.job_type OPERATOR(pg_catalog.=) 'DBMS_JOB' FOR UPDATE;
    IF NOT FOUND THEN
        IF zarvik_internal.job_owner(job) IS NOT NULL THEN
            RAISE EXCEPTION 'job % belongs to another role', job USING ERRCODE = 'insufficient_privilege',
                HINT = 'A role can change only its own jobs.';
        END IF;
        RAISE EXCEPTION 'job % is not in the job queue', job USING ERRCODE = 'undefined_object';
    END IF;
    RETURN r;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_lock(int8) IS 'a DBMS_JOB job of the current role, locked';

-- Refuses an interval that does not give a future date (Oracle checks it at submit time).
CREATE FUNCTION zarvik_internal.job_check_interval(expr text, settings text[], owner regrole)
RETURNS void LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v timestamptz;
BEGIN
    IF expr IS NULL THEN
        RETURN;
    END IF;
    v := zarvik_internal.job_eval_interval(expr, settings, owner);
    IF v IS NOT NULL AND v OPERATOR(pg_catalog.<=) pg_catalog.statement_timestamp() THEN
        RAISE EXCEPTION 'interval must evaluate to a time in the future: "%"', expr
            USING ERRCODE = 'invalid_parameter_value';
    END IF;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_check_interval(text, text[], regrole) IS 'refuses an interval that does not evaluate to a future date';

CREATE FUNCTION zarvik_internal.job_submit(what text, next_date timestamp, "interval" text,
    no_parse bool, settings text[], schema_user name) RETURNS int8
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_owner regrole := CAST(zarvik_internal.job_current_role() AS regrole);
    v_job int8;
BEGIN
    IF what IS NULL OR next_date IS NULL THEN
        RAISE EXCEPTION 'what and next_date must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    PERFORM zarvik_internal.job_check_interval("interval", settings, v_owner);
    INSERT INTO zarvik_internal.jobs (owner, schema_user, job_type, what, repeat_interval,
                                      time_zone, next_date, settings)
    VALUES (v_owner, coalesce(schema_user, ''), 'DBMS_JOB', what, "interval",
            pg_catalog.current_setting('zarvik.timezone'),
            zarvik_internal.job_from_oradate(next_date), settings)
    RETURNING job INTO v_job;
    PERFORM zarvik_internal.job_notice(v_owner);
    RETURN v_job;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_submit(text, timestamp, text, bool, text[], name) IS 'stores a new DBMS_JOB job';

-- The next date of a scheduler job after after (NULL: none).
CREATE FUNCTION zarvik_internal.job_schedule_next(r zarvik_internal.jobs, after timestamptz)
RETURNS timestamptz LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF r.repeat_interval IS NULL THEN
        RETURN NULL;
    ELSIF pg_catalog.strpos(r.repeat_interval, '=') OPERATOR(pg_catalog.>) 0 THEN
        RETURN zarvik_internal.job_calendar_next(r.repeat_interval, r.time_zone,
                                                 coalesce(r.start_date, after), after);
    END IF;
    RETURN zarvik_internal.job_eval_interval(r.repeat_interval, r.settings, r.owner);
END $$;
COMMENT ON FUNCTION zarvik_internal.job_schedule_next(zarvik_internal.jobs, timestamptz) IS 'the next date of a scheduler job after a date';

-- The first date of a scheduler job enabled now: its start date, or the first date of its
-- calendar from the start date on that is not in the past.
CREATE FUNCTION zarvik_internal.job_schedule_first(r zarvik_internal.jobs) RETURNS timestamptz
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_start timestamptz := coalesce(r.start_date, pg_catalog.statement_timestamp());
    v_from timestamptz := pg_catalog.statement_timestamp();
BEGIN
    IF r.repeat_interval IS NULL OR pg_catalog.strpos(r.repeat_interval, '=') OPERATOR(pg_catalog.=) 0 THEN
        RETURN v_start;
    END IF;
    IF v_start OPERATOR(pg_catalog.>) v_from THEN
        v_from := v_start;
    END IF;
    RETURN zarvik_internal.job_calendar_next(r.repeat_interval, r.time_zone, v_start,
                                             v_from OPERATOR(pg_catalog.-) interval '1 second');
END $$;
COMMENT ON FUNCTION zarvik_internal.job_schedule_first(zarvik_internal.jobs) IS 'the first date of a scheduler job enabled now';

-- Checks a repeat interval: a calendaring expression, or an expression giving a date.
CREATE FUNCTION zarvik_internal.job_check_repeat(repeat_interval text, settings text[], owner regrole)
RETURNS void LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF repeat_interval IS NULL THEN
        RETURN;
    ELSIF pg_catalog.strpos(repeat_interval, '=') OPERATOR(pg_catalog.>) 0 THEN
        PERFORM zarvik_internal.job_calendar_check(repeat_interval);
    ELSE
        PERFORM zarvik_internal.job_check_interval(repeat_interval, settings, owner);
    END IF;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_check_repeat(text, text[], regrole) IS 'refuses a malformed repeat interval';

-- ---- What the workers call (as the job's owner) ----

-- The earliest date a job of this database is due, of any owner, running jobs aside.
CREATE FUNCTION zarvik_internal.job_next_due(OUT due timestamptz, OUT owner oid) RETURNS SETOF record
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    SELECT * FROM (
        (SELECT CAST('-infinity' AS timestamptz), j.owner::oid FROM zarvik_internal.jobs j
         WHERE j.run_now AND NOT zarvik_internal.job_is_running(j.job) LIMIT 1)
        UNION ALL
        (SELECT j.next_date, j.owner::oid FROM zarvik_internal.jobs j
         WHERE j.enabled AND NOT j.broken AND j.next_date IS NOT NULL
           AND NOT zarvik_internal.job_is_running(j.job)
           AND (NOT zarvik_internal.job_owner_needs_login()
                OR EXISTS (SELECT FROM pg_catalog.pg_roles r
                           WHERE r.oid OPERATOR(pg_catalog.=) j.owner AND r.rolcanlogin))
         ORDER BY j.next_date LIMIT 1)) d
    LIMIT 1
$$;
COMMENT ON FUNCTION zarvik_internal.job_next_due() IS 'the earliest due date of the jobs of this database';

-- The next date of a job about to run: DBMS_JOB evaluates its interval when the job starts.
CREATE FUNCTION zarvik_internal.job_start(job int8) RETURNS timestamptz
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs;
BEGIN
    SELECT * INTO r FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) job_start.job;
    IF NOT FOUND OR r.repeat_interval IS NULL THEN
        RETURN NULL;
    ELSIF r.job_type OPERATOR(pg_catalog.=) 'DBMS_JOB' THEN
        RETURN zarvik_internal.job_eval_interval(r.repeat_interval, r.settings, r.owner);
    END IF;
    RETURN zarvik_internal.job_schedule_next(r, pg_catalog.clock_timestamp());
END $$;
COMMENT ON FUNCTION zarvik_internal.job_start(int8) IS 'the next date of a job that starts now';

CREATE FUNCTION zarvik_internal.job_prune_log() RETURNS void
LANGUAGE sql VOLATILE SECURITY DEFINER SET search_path = pg_catalog, pg_temp AS $$
    DELETE FROM zarvik_internal.job_run_details d
    WHERE d.log_date OPERATOR(pg_catalog.<) (pg_catalog.now() OPERATOR(pg_catalog.-)
          (CAST(pg_catalog.current_setting('zarvik.job_log_history') AS int4) OPERATOR(pg_catalog.*) interval '1 day'))
$$;
COMMENT ON FUNCTION zarvik_internal.job_prune_log() IS 'deletes the run log older than zarvik.job_log_history days';

-- Records the end of a run: the job's next date, its counts, its state, the run log.
CREATE FUNCTION zarvik_internal.job_finish(job int8, ok bool, next_date timestamptz,
    started timestamptz, err_state text, err_message text, stopped bool) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs;
    v_now timestamptz := pg_catalog.clock_timestamp();
    v_duration interval := v_now OPERATOR(pg_catalog.-) started;
    v_failures int4;
    v_runs int8;
    v_fails int8;
    v_state text;
    v_next timestamptz := next_date;
    v_requested bool;
BEGIN
    SELECT * INTO r FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) job_finish.job FOR UPDATE;
    IF NOT FOUND THEN
        RETURN; -- removed while it ran
    END IF;
    -- a run that run_job asked for leaves the schedule as it was
    v_requested := r.run_now AND (r.next_date IS NULL OR r.next_date OPERATOR(pg_catalog.>) started
                                  OR NOT r.enabled OR r.broken);
    IF r.job_type OPERATOR(pg_catalog.=) 'DBMS_JOB' THEN
        IF ok THEN
            IF (r.repeat_interval IS NULL OR v_next IS NULL) AND NOT v_requested THEN
                DELETE FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) r.job;
                RETURN;
            END IF;
            UPDATE zarvik_internal.jobs j
            SET last_date = started, failures = 0, run_now = false,
                next_date = CASE WHEN v_requested THEN r.next_date ELSE v_next END,
                total_time = r.total_time OPERATOR(pg_catalog.+) pg_catalog.date_part('epoch', v_duration)
            WHERE j.job OPERATOR(pg_catalog.=) r.job;
        ELSE
            -- Oracle's backoff: one minute, doubling, never past the interval's next date;
            -- broken after 16 failures in a row
            v_failures := r.failures OPERATOR(pg_catalog.+) 1;
            UPDATE zarvik_internal.jobs j
            SET failures = v_failures, run_now = false,
                broken = v_failures OPERATOR(pg_catalog.>=) 16,
                next_date = CASE WHEN v_requested THEN r.next_date ELSE
                    LEAST(v_now OPERATOR(pg_catalog.+) (interval '1 minute'
                                     OPERATOR(pg_catalog.*) pg_catalog.power(2, LEAST(v_failures OPERATOR(pg_catalog.-) 1, 30))),
                                     v_next) END,
                total_time = r.total_time OPERATOR(pg_catalog.+) pg_catalog.date_part('epoch', v_duration)
            WHERE j.job OPERATOR(pg_catalog.=) r.job;
        END IF;
        RETURN;
    END IF;

    INSERT INTO zarvik_internal.job_run_details (owner, job, job_name, status, error_number,
        req_start_date, actual_start_date, run_duration, additional_info)
    VALUES (r.owner, r.job, r.job_name,
            CASE WHEN ok THEN 'SUCCEEDED' WHEN stopped THEN 'STOPPED' ELSE 'FAILED' END,
            CASE WHEN ok OR stopped THEN 0 ELSE 1 END,
            r.next_date, started, v_duration,
            CASE WHEN NOT ok THEN err_state OPERATOR(pg_catalog.||) ': ' OPERATOR(pg_catalog.||) err_message END);
    PERFORM zarvik_internal.job_prune_log();
    v_runs := r.run_count OPERATOR(pg_catalog.+) 1;
    v_fails := r.failure_count OPERATOR(pg_catalog.+) CASE WHEN ok OR stopped THEN 0 ELSE 1 END;
    IF v_requested THEN
        UPDATE zarvik_internal.jobs j
        SET run_now = false, run_count = v_runs, failure_count = v_fails,
            last_start_date = started, last_run_duration = v_duration
        WHERE j.job OPERATOR(pg_catalog.=) r.job;
        RETURN;
    END IF;
    IF r.repeat_interval IS NULL THEN
        v_state := CASE WHEN ok THEN 'SUCCEEDED' WHEN stopped THEN 'STOPPED' ELSE 'FAILED' END;
        v_next := NULL;
    ELSIF v_next IS NULL OR v_next OPERATOR(pg_catalog.>) r.end_date
          OR v_runs OPERATOR(pg_catalog.>=) r.max_runs THEN
        v_state := 'COMPLETED';
        v_next := NULL;
    ELSIF NOT ok AND NOT stopped AND v_fails OPERATOR(pg_catalog.>=) r.max_failures THEN
        v_state := 'BROKEN';
    ELSE
        v_state := 'SCHEDULED';
    END IF;
    IF v_state OPERATOR(pg_catalog.<>) 'SCHEDULED' AND r.auto_drop THEN
        DELETE FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) r.job;
        RETURN;
    END IF;
    UPDATE zarvik_internal.jobs j
    SET run_now = false, run_count = v_runs, failure_count = v_fails,
        last_start_date = started, last_run_duration = v_duration,
        last_date = CASE WHEN ok THEN started ELSE r.last_date END,
        state = v_state, next_date = v_next,
        enabled = v_state OPERATOR(pg_catalog.=) 'SCHEDULED',
        broken = v_state OPERATOR(pg_catalog.=) 'BROKEN'
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_finish(int8, bool, timestamptz, timestamptz, text, text, bool) IS 'records the end of a job''s run';

-- ---- DBMS_JOB ----

CREATE PROCEDURE dbms_job.submit(INOUT job int8, what text,
    next_date timestamp DEFAULT oracle.sysdate(), "interval" text DEFAULT NULL,
    no_parse bool DEFAULT false)
LANGUAGE plpgsql AS $$
BEGIN
    job := zarvik_internal.job_submit(what, next_date, "interval", no_parse,
                                      zarvik_internal.job_settings(), pg_catalog.current_schema());
END $$;
COMMENT ON PROCEDURE dbms_job.submit(int8, text, timestamp, text, bool) IS 'submits a job run at next_date and then at each date interval gives; sets job to its number';
CREATE FUNCTION dbms_job.submit(what text, next_date timestamp DEFAULT oracle.sysdate(),
    "interval" text DEFAULT NULL) RETURNS int8
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS $$ SELECT zarvik_internal.job_submit(what, next_date, "interval", false,
                                        zarvik_internal.job_settings(), pg_catalog.current_schema()) $$;
COMMENT ON FUNCTION dbms_job.submit(text, timestamp, text) IS 'submits a job run at next_date and then at each date interval gives; returns its number';

CREATE FUNCTION dbms_job.remove(job int8) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    PERFORM zarvik_internal.job_lock(job);
    DELETE FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) remove.job;
END $$;
COMMENT ON FUNCTION dbms_job.remove(int8) IS 'removes a job';

CREATE FUNCTION dbms_job.change(job int8, what text, next_date timestamp, "interval" text)
RETURNS void LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock(job);
BEGIN
    PERFORM zarvik_internal.job_check_interval("interval", r.settings, r.owner);
    UPDATE zarvik_internal.jobs j
    SET what = coalesce(change.what, r.what),
        next_date = coalesce(zarvik_internal.job_from_oradate(change.next_date), r.next_date),
        repeat_interval = coalesce(change."interval", r.repeat_interval)
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_job.change(int8, text, timestamp, text) IS 'changes what, next_date and interval of a job (NULL: unchanged)';

CREATE FUNCTION dbms_job.what(job int8, what text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF what IS NULL THEN
        RAISE EXCEPTION 'what must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    PERFORM zarvik_internal.job_lock(job);
    UPDATE zarvik_internal.jobs j SET what = what.what WHERE j.job OPERATOR(pg_catalog.=) what.job;
END $$;
COMMENT ON FUNCTION dbms_job.what(int8, text) IS 'changes the code of a job';

CREATE FUNCTION dbms_job.next_date(job int8, next_date timestamp) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF next_date IS NULL THEN
        RAISE EXCEPTION 'next_date must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    PERFORM zarvik_internal.job_lock(job);
    UPDATE zarvik_internal.jobs j SET next_date = zarvik_internal.job_from_oradate(next_date.next_date)
    WHERE j.job OPERATOR(pg_catalog.=) next_date.job;
END $$;
COMMENT ON FUNCTION dbms_job.next_date(int8, timestamp) IS 'changes when a job runs next';

CREATE FUNCTION dbms_job."interval"(job int8, "interval" text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock(job);
BEGIN
    PERFORM zarvik_internal.job_check_interval("interval", r.settings, r.owner);
    UPDATE zarvik_internal.jobs j SET repeat_interval = "interval"."interval"
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_job."interval"(int8, text) IS 'changes the interval of a job (NULL: run once more, then remove)';

CREATE FUNCTION dbms_job.broken(job int8, broken bool, next_date timestamp DEFAULT oracle.sysdate())
RETURNS void LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF broken IS NULL THEN
        RAISE EXCEPTION 'broken must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    PERFORM zarvik_internal.job_lock(job);
    UPDATE zarvik_internal.jobs j
    SET broken = broken.broken,
        next_date = CASE WHEN broken.broken THEN j.next_date
                         ELSE coalesce(zarvik_internal.job_from_oradate(broken.next_date), j.next_date) END
    WHERE j.job OPERATOR(pg_catalog.=) broken.job;
END $$;
COMMENT ON FUNCTION dbms_job.broken(int8, bool, timestamp) IS 'marks a job broken (it does not run) or not broken (it runs at next_date)';

CREATE FUNCTION dbms_job.run(job int8, force bool DEFAULT false) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock(job);
    v_start timestamptz := pg_catalog.clock_timestamp();
    v_next timestamptz;
BEGIN
    IF r.repeat_interval IS NOT NULL THEN
        v_next := zarvik_internal.job_eval_interval(r.repeat_interval, r.settings, r.owner);
    END IF;
    PERFORM zarvik_internal.job_execute(r.job, r.what, r.job_type, r.arguments, r.settings, r.owner);
    IF v_next IS NULL THEN
        DELETE FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) r.job;
        RETURN;
    END IF;
    UPDATE zarvik_internal.jobs j
    SET last_date = v_start, next_date = v_next, failures = 0, broken = false,
        total_time = r.total_time OPERATOR(pg_catalog.+)
                     pg_catalog.date_part('epoch', pg_catalog.clock_timestamp() OPERATOR(pg_catalog.-) v_start)
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_job.run(int8, bool) IS 'runs a job now in this session, as its owner; a success clears broken and sets the next date';

CREATE VIEW dbms_job.all_jobs AS
SELECT j.job, r.rolname AS log_user, r.rolname AS priv_user, j.schema_user,
       zarvik_internal.job_to_oradate(j.last_date) AS last_date,
       zarvik_internal.job_to_oradate(x.started) AS this_date,
       CASE WHEN j.broken THEN CAST(timestamp '4000-01-01' AS oracle.oradate)
            ELSE zarvik_internal.job_to_oradate(j.next_date) END AS next_date,
       CAST(j.total_time AS numeric) AS total_time,
       CASE WHEN j.broken THEN 'Y' ELSE 'N' END AS broken,
       j.repeat_interval AS "interval", j.failures, j.what
FROM zarvik_internal.jobs j
JOIN pg_catalog.pg_roles r ON r.oid OPERATOR(pg_catalog.=) j.owner
LEFT JOIN zarvik_internal.job_running() x ON x.job OPERATOR(pg_catalog.=) j.job
WHERE j.job_type OPERATOR(pg_catalog.=) 'DBMS_JOB'
  AND (j.owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role()
       OR (SELECT u.rolsuper FROM pg_catalog.pg_roles u
           WHERE u.oid OPERATOR(pg_catalog.=) zarvik_internal.job_current_role()));
COMMENT ON VIEW dbms_job.all_jobs IS 'the DBMS_JOB jobs the current role can see: its own, every job for a superuser';
GRANT SELECT ON dbms_job.all_jobs TO PUBLIC;
CREATE VIEW dbms_job.user_jobs AS
SELECT a.* FROM dbms_job.all_jobs a
WHERE a.log_user OPERATOR(pg_catalog.=) CURRENT_USER;
COMMENT ON VIEW dbms_job.user_jobs IS 'the DBMS_JOB jobs of the current role';
GRANT SELECT ON dbms_job.user_jobs TO PUBLIC;

-- ---- DBMS_SCHEDULER ----

-- Oracle's names: upper case unless quoted.
CREATE FUNCTION zarvik_internal.job_canonical_name(name text) RETURNS text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog, pg_temp AS $$
    SELECT CASE WHEN n OPERATOR(pg_catalog.~) '^".*"$'
                THEN pg_catalog.replace(pg_catalog.substr(n, 2, pg_catalog.length(n) OPERATOR(pg_catalog.-) 2), '""', '"')
                ELSE pg_catalog.upper(n) END
    FROM pg_catalog.btrim(name) n
$$;
COMMENT ON FUNCTION zarvik_internal.job_canonical_name(text) IS 'a scheduler object name as Oracle keeps it';

-- A scheduler job of the current role (any role's for a superuser), locked.
CREATE FUNCTION zarvik_internal.job_lock_named(job_name text) RETURNS zarvik_internal.jobs
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_name text := zarvik_internal.job_canonical_name(job_name);
    r zarvik_internal.jobs;
BEGIN
    IF v_name IS NULL OR v_name OPERATOR(pg_catalog.=) '' THEN
        RAISE EXCEPTION 'job_name must not be NULL or empty' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    SELECT * INTO r FROM zarvik_internal.jobs j
    WHERE j.job_name OPERATOR(pg_catalog.=) v_name
    ORDER BY j.owner OPERATOR(pg_catalog.<>) zarvik_internal.job_current_role()
    LIMIT 1 FOR UPDATE;
    IF NOT FOUND THEN
        IF zarvik_internal.job_owner_of(v_name) IS NOT NULL THEN
            RAISE EXCEPTION 'job "%" belongs to another role', v_name USING ERRCODE = 'insufficient_privilege',
                HINT = 'A role can change only its own jobs.';
        END IF;
        RAISE EXCEPTION 'job "%" does not exist', v_name USING ERRCODE = 'undefined_object';
    END IF;
    RETURN r;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_lock_named(text) IS 'a scheduler job of the current role, locked';

-- The names of a comma-separated list.
CREATE FUNCTION zarvik_internal.job_name_list(names text) RETURNS SETOF text
LANGUAGE sql IMMUTABLE STRICT PARALLEL SAFE SET search_path = pg_catalog, pg_temp AS $$
    SELECT n FROM pg_catalog.regexp_split_to_table(names, ',') n
    WHERE pg_catalog.btrim(n) OPERATOR(pg_catalog.<>) ''
$$;
COMMENT ON FUNCTION zarvik_internal.job_name_list(text) IS 'the names of a comma-separated list';

-- The action of a STORED_PROCEDURE job is a (qualified) procedure name and nothing else.
CREATE FUNCTION zarvik_internal.job_check_action(job_type text, job_action text) RETURNS void
LANGUAGE plpgsql IMMUTABLE SET search_path = pg_catalog, pg_temp AS $$
BEGIN
    IF job_type OPERATOR(pg_catalog.=) 'STORED_PROCEDURE' AND job_action OPERATOR(pg_catalog.!~)
       '^\s*("([^"]|"")+"|[^\s."();,0-9$][^\s."();,]*)(\s*\.\s*("([^"]|"")+"|[^\s."();,0-9$][^\s."();,]*))*\s*$' THEN
        RAISE EXCEPTION 'job_action "%" is not the name of a procedure', job_action
            USING ERRCODE = 'invalid_parameter_value',
                  HINT = 'Give the arguments of a STORED_PROCEDURE job with dbms_scheduler.set_job_argument_value.';
    END IF;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_check_action(text, text) IS 'refuses a STORED_PROCEDURE action that is not a procedure name';

CREATE FUNCTION zarvik_internal.job_create(job_name text, job_type text, job_action text,
    number_of_arguments int4, start_date timestamptz, repeat_interval text, end_date timestamptz,
    job_class text, enabled bool, auto_drop bool, comments text, settings text[],
    schema_user name, time_zone text) RETURNS void
LANGUAGE plpgsql VOLATILE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    v_owner regrole := CAST(zarvik_internal.job_current_role() AS regrole);
    v_name text := zarvik_internal.job_canonical_name(job_name);
    v_type text := pg_catalog.upper(pg_catalog.btrim(job_type));
BEGIN
    IF v_name IS NULL OR v_name OPERATOR(pg_catalog.=) '' OR job_action IS NULL THEN
        RAISE EXCEPTION 'job_name and job_action must not be NULL' USING ERRCODE = 'null_value_not_allowed';
    END IF;
    IF v_type IS NULL OR v_type OPERATOR(pg_catalog.<>) ALL (ARRAY['PLSQL_BLOCK', 'STORED_PROCEDURE']) THEN
        RAISE EXCEPTION 'job_type "%" is not supported', job_type USING ERRCODE = 'invalid_parameter_value',
            HINT = 'The job types are PLSQL_BLOCK and STORED_PROCEDURE.';
    END IF;
    IF number_of_arguments IS NULL OR number_of_arguments OPERATOR(pg_catalog.<) 0
       OR number_of_arguments OPERATOR(pg_catalog.>) 255
       OR (v_type OPERATOR(pg_catalog.=) 'PLSQL_BLOCK' AND number_of_arguments OPERATOR(pg_catalog.<>) 0) THEN
        RAISE EXCEPTION 'invalid number_of_arguments % for a % job', number_of_arguments, v_type
            USING ERRCODE = 'invalid_parameter_value',
                  HINT = 'A STORED_PROCEDURE job takes 0 to 255 arguments, a PLSQL_BLOCK job none.';
    END IF;
    IF end_date OPERATOR(pg_catalog.<) start_date THEN
        RAISE EXCEPTION 'end_date is before start_date' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    PERFORM zarvik_internal.job_check_action(v_type, job_action);
    PERFORM zarvik_internal.job_check_repeat(repeat_interval, settings, v_owner);
    IF EXISTS (SELECT FROM zarvik_internal.jobs j
               WHERE j.owner OPERATOR(pg_catalog.=) v_owner AND j.job_name OPERATOR(pg_catalog.=) v_name) THEN
        RAISE EXCEPTION 'job "%" already exists', v_name USING ERRCODE = 'duplicate_object';
    END IF;
    INSERT INTO zarvik_internal.jobs (job_name, owner, schema_user, job_type, what,
        number_of_arguments, arguments, repeat_interval, time_zone, start_date, end_date,
        enabled, state, auto_drop, job_class, comments, settings)
    VALUES (v_name, v_owner, coalesce(schema_user, ''), v_type, job_action, number_of_arguments,
            pg_catalog.array_fill(NULL::text, ARRAY[number_of_arguments]), repeat_interval,
            time_zone, start_date, end_date, false, 'DISABLED', coalesce(auto_drop, true),
            job_class, comments, settings);
    IF enabled THEN
        PERFORM dbms_scheduler.enable('"' OPERATOR(pg_catalog.||) pg_catalog.replace(v_name, '"', '""') OPERATOR(pg_catalog.||) '"');
    END IF;
END $$;
COMMENT ON FUNCTION zarvik_internal.job_create(text, text, text, int4, timestamptz, text, timestamptz, text, bool, bool, text, text[], name, text) IS 'stores a new DBMS_SCHEDULER job';

CREATE FUNCTION dbms_scheduler.create_job(job_name text, job_type text, job_action text,
    number_of_arguments int4 DEFAULT 0, start_date timestamptz DEFAULT NULL,
    repeat_interval text DEFAULT NULL, end_date timestamptz DEFAULT NULL,
    job_class text DEFAULT 'DEFAULT_JOB_CLASS', enabled bool DEFAULT false,
    auto_drop bool DEFAULT true, comments text DEFAULT NULL) RETURNS void
LANGUAGE sql VOLATILE PARALLEL UNSAFE
AS $$ SELECT zarvik_internal.job_create(job_name, job_type, job_action, number_of_arguments,
        start_date, repeat_interval, end_date, job_class, enabled, auto_drop, comments,
        zarvik_internal.job_settings(), pg_catalog.current_schema(),
        pg_catalog.current_setting('TimeZone')) $$;
COMMENT ON FUNCTION dbms_scheduler.create_job(text, text, text, int4, timestamptz, text, timestamptz, text, bool, bool, text) IS 'creates a job: a PL/pgSQL block or a procedure, run at start_date and then at each date of repeat_interval';

CREATE FUNCTION dbms_scheduler.enable(name text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    n text;
    r zarvik_internal.jobs;
    v_next timestamptz;
BEGIN
    FOR n IN SELECT zarvik_internal.job_name_list(name) LOOP
        r := zarvik_internal.job_lock_named(n);
        IF r.enabled THEN
            CONTINUE;
        END IF;
        IF EXISTS (SELECT FROM pg_catalog.unnest(r.arguments) a WHERE a IS NULL) THEN
            RAISE EXCEPTION 'an argument of job "%" has no value', r.job_name
                USING ERRCODE = 'invalid_parameter_value',
                      HINT = 'Set every argument with dbms_scheduler.set_job_argument_value first.';
        END IF;
        v_next := zarvik_internal.job_schedule_first(r);
        UPDATE zarvik_internal.jobs j
        SET enabled = v_next IS NOT NULL AND (r.end_date IS NULL OR v_next OPERATOR(pg_catalog.<=) r.end_date),
            broken = false, next_date = v_next,
            state = CASE WHEN v_next IS NULL OR v_next OPERATOR(pg_catalog.>) r.end_date THEN 'COMPLETED'
                         ELSE 'SCHEDULED' END
        WHERE j.job OPERATOR(pg_catalog.=) r.job;
        PERFORM zarvik_internal.job_notice(r.owner);
    END LOOP;
END $$;
COMMENT ON FUNCTION dbms_scheduler.enable(text) IS 'enables jobs (a comma-separated list): they run at their next date';

CREATE FUNCTION dbms_scheduler.disable(name text, force bool DEFAULT false) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    n text;
    r zarvik_internal.jobs;
BEGIN
    FOR n IN SELECT zarvik_internal.job_name_list(name) LOOP
        r := zarvik_internal.job_lock_named(n);
        IF NOT coalesce(force, false) AND zarvik_internal.job_is_running(r.job) THEN
            RAISE EXCEPTION 'job "%" is running', r.job_name USING ERRCODE = 'object_in_use',
                HINT = 'Stop it first, or disable it with force => true.';
        END IF;
        UPDATE zarvik_internal.jobs j SET enabled = false, state = 'DISABLED'
        WHERE j.job OPERATOR(pg_catalog.=) r.job;
    END LOOP;
END $$;
COMMENT ON FUNCTION dbms_scheduler.disable(text, bool) IS 'disables jobs (a comma-separated list): they do not run until enabled';

CREATE FUNCTION dbms_scheduler.drop_job(job_name text, force bool DEFAULT false) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    n text;
    r zarvik_internal.jobs;
BEGIN
    FOR n IN SELECT zarvik_internal.job_name_list(job_name) LOOP
        r := zarvik_internal.job_lock_named(n);
        IF zarvik_internal.job_is_running(r.job) THEN
            IF NOT coalesce(force, false) THEN
                RAISE EXCEPTION 'job "%" is running', r.job_name USING ERRCODE = 'object_in_use',
                    HINT = 'Stop it first, or drop it with force => true.';
            END IF;
            PERFORM zarvik_internal.job_signal(r.job, true);
        END IF;
        DELETE FROM zarvik_internal.jobs j WHERE j.job OPERATOR(pg_catalog.=) r.job;
    END LOOP;
END $$;
COMMENT ON FUNCTION dbms_scheduler.drop_job(text, bool) IS 'drops jobs (a comma-separated list); force stops a running one first';

CREATE FUNCTION dbms_scheduler.run_job(job_name text, use_current_session bool DEFAULT true)
RETURNS void LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock_named(job_name);
    v_start timestamptz := pg_catalog.clock_timestamp();
BEGIN
    IF EXISTS (SELECT FROM pg_catalog.unnest(r.arguments) a WHERE a IS NULL) THEN
        RAISE EXCEPTION 'an argument of job "%" has no value', r.job_name
            USING ERRCODE = 'invalid_parameter_value',
                  HINT = 'Set every argument with dbms_scheduler.set_job_argument_value first.';
    END IF;
    IF zarvik_internal.job_is_running(r.job) THEN
        RAISE EXCEPTION 'job "%" is running', r.job_name USING ERRCODE = 'object_in_use';
    END IF;
    IF NOT coalesce(use_current_session, true) THEN
        IF NOT zarvik_internal.job_engine_active() THEN
            RAISE EXCEPTION 'no job worker can run job "%"', r.job_name
                USING ERRCODE = 'object_not_in_prerequisite_state',
                      DETAIL = 'zarvik is not in shared_preload_libraries, or zarvik.job_queue_processes is 0.',
                      HINT = 'Run it with use_current_session => true.';
        END IF;
        UPDATE zarvik_internal.jobs j SET run_now = true WHERE j.job OPERATOR(pg_catalog.=) r.job;
        RETURN;
    END IF;
    PERFORM zarvik_internal.job_execute(r.job, r.what, r.job_type, r.arguments, r.settings, r.owner);
    INSERT INTO zarvik_internal.job_run_details (owner, job, job_name, status, req_start_date,
        actual_start_date, run_duration)
    VALUES (r.owner, r.job, r.job_name, 'SUCCEEDED', v_start, v_start,
            pg_catalog.clock_timestamp() OPERATOR(pg_catalog.-) v_start);
    UPDATE zarvik_internal.jobs j
    SET run_count = r.run_count OPERATOR(pg_catalog.+) 1, last_start_date = v_start,
        last_run_duration = pg_catalog.clock_timestamp() OPERATOR(pg_catalog.-) v_start
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_scheduler.run_job(text, bool) IS 'runs a job now: in this session (as its owner), or in a worker after commit';

CREATE FUNCTION dbms_scheduler.stop_job(job_name text, force bool DEFAULT false) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    n text;
    r zarvik_internal.jobs;
    v_started timestamptz;
BEGIN
    FOR n IN SELECT zarvik_internal.job_name_list(job_name) LOOP
        -- not locked: the running worker holds the row until its run ends
        SELECT * INTO r FROM zarvik_internal.jobs j
        WHERE j.job_name OPERATOR(pg_catalog.=) zarvik_internal.job_canonical_name(n)
        ORDER BY j.owner OPERATOR(pg_catalog.<>) zarvik_internal.job_current_role() LIMIT 1;
        IF NOT FOUND THEN
            PERFORM zarvik_internal.job_lock_named(n); -- raises the error
        END IF;
        SELECT x.started INTO v_started FROM zarvik_internal.job_running() x
        WHERE x.job OPERATOR(pg_catalog.=) r.job;
        IF NOT FOUND OR zarvik_internal.job_signal(r.job, coalesce(force, false)) IS NULL THEN
            RAISE EXCEPTION 'job "%" is not running', r.job_name
                USING ERRCODE = 'object_not_in_prerequisite_state';
        END IF;
        IF NOT zarvik_internal.job_wait(r.job, 10000) THEN
            RAISE EXCEPTION 'job "%" did not stop within 10 seconds', r.job_name
                USING ERRCODE = 'object_in_use', HINT = 'Stop it with force => true.';
        END IF;
        IF coalesce(force, false) THEN
            -- the terminated worker recorded nothing: the run ends here as stopped
            PERFORM zarvik_internal.job_finish(r.job, false,
                zarvik_internal.job_schedule_next(r, pg_catalog.clock_timestamp()), v_started,
                '57P01', 'stopped by stop_job with force', true);
        END IF;
    END LOOP;
END $$;
COMMENT ON FUNCTION dbms_scheduler.stop_job(text, bool) IS 'stops running jobs (a comma-separated list): cancels the run, or with force terminates its worker';

CREATE FUNCTION dbms_scheduler.set_job_argument_value(job_name text, argument_position int4,
    argument_value text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock_named(job_name);
    v_args text[] := r.arguments;
BEGIN
    IF argument_position IS NULL OR argument_position OPERATOR(pg_catalog.<) 1
       OR argument_position OPERATOR(pg_catalog.>) r.number_of_arguments THEN
        RAISE EXCEPTION 'argument_position % is not an argument of job "%"', argument_position, r.job_name
            USING ERRCODE = 'invalid_parameter_value',
                  DETAIL = pg_catalog.format('The job has %s arguments.', r.number_of_arguments);
    END IF;
    v_args[argument_position] := argument_value;
    UPDATE zarvik_internal.jobs j SET arguments = v_args WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_scheduler.set_job_argument_value(text, int4, text) IS 'sets the value of an argument of a STORED_PROCEDURE job';

CREATE FUNCTION dbms_scheduler.set_attribute(name text, attribute text, value text) RETURNS void
LANGUAGE plpgsql VOLATILE PARALLEL UNSAFE SET search_path = pg_catalog, pg_temp AS $$
DECLARE
    r zarvik_internal.jobs := zarvik_internal.job_lock_named(name);
    v_attr text := pg_catalog.lower(pg_catalog.btrim(attribute));
BEGIN
    CASE v_attr
    WHEN 'job_action' THEN
        IF value IS NULL THEN
            RAISE EXCEPTION 'job_action must not be NULL' USING ERRCODE = 'null_value_not_allowed';
        END IF;
        PERFORM zarvik_internal.job_check_action(r.job_type, value);
        r.what := value;
    WHEN 'job_type' THEN
        PERFORM zarvik_internal.job_check_action(pg_catalog.upper(value), r.what);
        IF pg_catalog.upper(value) OPERATOR(pg_catalog.<>) ALL (ARRAY['PLSQL_BLOCK', 'STORED_PROCEDURE'])
           OR value IS NULL THEN
            RAISE EXCEPTION 'job_type "%" is not supported', value USING ERRCODE = 'invalid_parameter_value';
        END IF;
        r.job_type := pg_catalog.upper(value);
    WHEN 'number_of_arguments' THEN
        IF CAST(value AS int4) NOT BETWEEN 0 AND 255 THEN
            RAISE EXCEPTION 'invalid number_of_arguments %', value USING ERRCODE = 'invalid_parameter_value';
        END IF;
        r.arguments := r.arguments[1:CAST(value AS int4)] OPERATOR(pg_catalog.||)
            pg_catalog.array_fill(NULL::text, ARRAY[GREATEST(0, CAST(value AS int4)
                OPERATOR(pg_catalog.-) r.number_of_arguments)]);
        r.number_of_arguments := CAST(value AS int4);
    WHEN 'repeat_interval' THEN
        PERFORM zarvik_internal.job_check_repeat(value, r.settings, r.owner);
        r.repeat_interval := value;
    WHEN 'start_date' THEN
        r.start_date := CAST(value AS timestamptz);
    WHEN 'end_date' THEN
        r.end_date := CAST(value AS timestamptz);
    WHEN 'comments' THEN
        r.comments := value;
    WHEN 'auto_drop' THEN
        r.auto_drop := CAST(value AS bool);
    WHEN 'max_failures' THEN
        r.max_failures := CAST(value AS int4);
    WHEN 'max_runs' THEN
        r.max_runs := CAST(value AS int8);
    WHEN 'job_class' THEN
        r.job_class := value;
    ELSE
        RAISE EXCEPTION 'attribute "%" of a job is not supported', attribute
            USING ERRCODE = 'invalid_parameter_value',
                  HINT = 'The attributes are job_action, job_type, number_of_arguments, repeat_interval, start_date, end_date, comments, auto_drop, max_failures, max_runs and job_class.';
    END CASE;
    IF r.end_date OPERATOR(pg_catalog.<) r.start_date THEN
        RAISE EXCEPTION 'end_date is before start_date' USING ERRCODE = 'invalid_parameter_value';
    END IF;
    IF r.enabled THEN
        r.next_date := zarvik_internal.job_schedule_first(r);
    END IF;
    UPDATE zarvik_internal.jobs j
    SET what = r.what, job_type = r.job_type, number_of_arguments = r.number_of_arguments,
        arguments = r.arguments, repeat_interval = r.repeat_interval, start_date = r.start_date,
        end_date = r.end_date, comments = r.comments, auto_drop = r.auto_drop,
        max_failures = r.max_failures, max_runs = r.max_runs, job_class = r.job_class,
        next_date = r.next_date
    WHERE j.job OPERATOR(pg_catalog.=) r.job;
END $$;
COMMENT ON FUNCTION dbms_scheduler.set_attribute(text, text, text) IS 'changes an attribute of a job';

CREATE FUNCTION dbms_scheduler.evaluate_calendar_string(calendar_string text,
    start_date timestamptz, return_date_after timestamptz, OUT next_run_date timestamptz)
AS 'MODULE_PATHNAME', 'dbms_scheduler_evaluate_calendar_string' LANGUAGE C STABLE PARALLEL SAFE;
COMMENT ON FUNCTION dbms_scheduler.evaluate_calendar_string(text, timestamptz, timestamptz) IS 'the first date of a calendaring expression after return_date_after (NULL: now), from start_date (NULL: now), in the session''s time zone';

CREATE VIEW dbms_scheduler.user_scheduler_jobs AS
SELECT j.job_name, j.job_type, j.what AS job_action, j.start_date, j.repeat_interval, j.end_date,
       CASE WHEN j.enabled THEN 'TRUE' ELSE 'FALSE' END AS enabled,
       CASE WHEN x.job IS NOT NULL THEN 'RUNNING' ELSE j.state END AS state,
       j.run_count, j.failure_count, j.last_start_date, j.last_run_duration,
       j.next_date AS next_run_date,
       CASE WHEN j.auto_drop THEN 'TRUE' ELSE 'FALSE' END AS auto_drop, j.comments
FROM zarvik_internal.jobs j
LEFT JOIN zarvik_internal.job_running() x ON x.job OPERATOR(pg_catalog.=) j.job
WHERE j.job_type OPERATOR(pg_catalog.<>) 'DBMS_JOB'
  AND j.owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role();
COMMENT ON VIEW dbms_scheduler.user_scheduler_jobs IS 'the DBMS_SCHEDULER jobs of the current role';
GRANT SELECT ON dbms_scheduler.user_scheduler_jobs TO PUBLIC;

CREATE VIEW dbms_scheduler.user_scheduler_job_run_details AS
SELECT d.log_id, d.log_date, d.job_name, d.status, d.error_number AS "error#",
       d.req_start_date, d.actual_start_date, d.run_duration, d.additional_info
FROM zarvik_internal.job_run_details d
WHERE d.owner OPERATOR(pg_catalog.=) zarvik_internal.job_current_role();
COMMENT ON VIEW dbms_scheduler.user_scheduler_job_run_details IS 'one row per run of a DBMS_SCHEDULER job of the current role';
GRANT SELECT ON dbms_scheduler.user_scheduler_job_run_details TO PUBLIC;
