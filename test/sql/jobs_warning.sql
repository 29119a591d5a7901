-- Without the library preloaded (or with zarvik.job_queue_processes = 0) jobs are stored but
-- nothing runs them by itself: submit and enable say so.  The suite has one expected output
-- per case: jobs_warning.out (workers run jobs) and jobs_warning_1.out (they do not).
SET zarvik.timezone = 'UTC';
SELECT zarvik_internal.job_engine_active() AS workers_run_jobs;
SELECT dbms_job.submit('null;', timestamp '3000-01-01') > 0 AS submitted;
SELECT dbms_scheduler.create_job('warned', 'PLSQL_BLOCK', 'null;', start_date => timestamptz '3000-01-01', enabled => true);
SELECT count(*) AS stored FROM zarvik_internal.jobs;
-- run and run_job work in the session either way.
SELECT dbms_job.run(job) FROM dbms_job.user_jobs;
SELECT dbms_scheduler.run_job('warned');
SELECT count(*) AS left_after_runs FROM zarvik_internal.jobs;
SELECT dbms_scheduler.drop_job('warned');
DELETE FROM zarvik_internal.job_run_details;
