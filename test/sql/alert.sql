-- DBMS_ALERT within one session: argument errors, timeouts, the signal table and its
-- trigger, and what commit, rollback and SET CONSTRAINTS do to a signal.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
-- Waits with a NULL timeout are tested: a fault must fail the suite, not hang it.
SET statement_timeout = '60s';
\set ECHO all

-- NULL event names are refused; register and remove are strict and do nothing.
SELECT * FROM zk_error($$SELECT dbms_alert.waitone(NULL, 0)$$);
SELECT * FROM zk_error($$SELECT dbms_alert.signal(NULL, 'm')$$);
SELECT dbms_alert.register(NULL) IS NULL AS noop, dbms_alert.remove(NULL) IS NULL AS noop;
-- A read-only transaction cannot signal: refused with the alert's name, here before the
-- session's signal table exists and at the end of this file after it does.
BEGIN READ ONLY;
SELECT * FROM zk_error($$SELECT dbms_alert.signal('zk_read_only', 'm')$$);
COMMIT;

-- Sensitivity cannot be set, whatever the argument.
SELECT * FROM zk_error($$SELECT dbms_alert.set_defaults(0)$$);
SELECT * FROM zk_error($$SELECT dbms_alert.set_defaults(NULL)$$);

-- Nothing pending: timeouts of 0 and below make one attempt and report status 1.
SELECT * FROM dbms_alert.waitone('zk_none', 0);
SELECT * FROM dbms_alert.waitone('zk_none', -5);
SELECT * FROM dbms_alert.waitany(-1);

-- A session may signal itself; the signal arrives once its transaction commits.
SELECT dbms_alert.register('zk_self');
SELECT dbms_alert.signal('zk_self', 'hello');
SELECT * FROM dbms_alert.waitone('zk_self', -1);
SELECT * FROM dbms_alert.waitone('zk_self', 0);

-- A NULL timeout means waiting long: with alerts pending they return at once.
SELECT dbms_alert.signal('zk_self', 'no timeout'), dbms_alert.signal('zk_self', 'no timeout 2');
SELECT * FROM dbms_alert.waitany();
SELECT * FROM dbms_alert.waitone('zk_self', NULL);

-- The temporary table and its trigger exist once per session and keep no rows.
SELECT dbms_alert.signal('zk_self', 'again');
SELECT c.relname, c.relacl = acldefault('r', c.relowner) AS owner_only, count(t.*) AS triggers,
       (SELECT count(*) FROM pg_temp.ora_alerts) AS rows_left
FROM pg_class c LEFT JOIN pg_trigger t ON t.tgrelid = c.oid AND t.tgname = 'ora_alert_signal'
WHERE c.relnamespace = pg_my_temp_schema() AND c.relname = 'ora_alerts'
GROUP BY c.relname, c.relacl, c.relowner;
SELECT tgdeferrable, tginitdeferred FROM pg_trigger WHERE tgname = 'ora_alert_signal';

-- Before commit nothing is delivered; rollback drops the signal; SET CONSTRAINTS ... IMMEDIATE
-- checks the signal at once, but it is still delivered only at commit.
SELECT * FROM dbms_alert.waitone('zk_self', 0);
BEGIN;
SELECT dbms_alert.signal('zk_self', 'rolled back');
SELECT * FROM dbms_alert.waitone('zk_self', 0);
ROLLBACK;
SELECT * FROM dbms_alert.waitone('zk_self', 0);
BEGIN;
SELECT dbms_alert.signal('zk_self', 'immediate');
SET CONSTRAINTS ora_alert_signal IMMEDIATE;
SELECT count(*) AS rows_left FROM pg_temp.ora_alerts;
SELECT * FROM dbms_alert.waitone('zk_self', 0);
COMMIT;
SELECT * FROM dbms_alert.waitone('zk_self', 0);

-- A commit that fails delivers none of the transaction's signals: not when the pool cannot
-- hold a later one, not when a deferred foreign-key check fails after the signal.
BEGIN;
SELECT dbms_alert.signal('zk_self', 'first-ok');
SELECT dbms_alert.signal('zk_self', repeat('q', 40000));
COMMIT;
SELECT * FROM dbms_alert.waitone('zk_self', 0);
CREATE TABLE public.zk_parent(id int PRIMARY KEY);
CREATE TABLE public.zk_child(id int REFERENCES public.zk_parent DEFERRABLE INITIALLY DEFERRED);
BEGIN;
SELECT dbms_alert.signal('zk_self', 'before the key check');
INSERT INTO public.zk_child VALUES (1);
COMMIT;
SELECT * FROM dbms_alert.waitone('zk_self', 0);
DROP TABLE public.zk_child, public.zk_parent;
-- Larger than any pool block: refused at commit; signalling goes on working.
SELECT dbms_alert.signal('zk_self', repeat('z', 90000));
SELECT dbms_alert.signal('zk_self', 'after the failures');
SELECT * FROM dbms_alert.waitone('zk_self', 0);

-- Savepoints: a rolled-back one takes its signals with it, also those its SET CONSTRAINTS
-- already checked; a signal of the outer transaction checked inside a rolled-back savepoint
-- is checked again at commit and delivered once; a released one hands its signals on.
BEGIN;
SAVEPOINT s1;
SELECT dbms_alert.signal('zk_self', 'rolled back savepoint');
SET CONSTRAINTS ora_alert_signal IMMEDIATE;
ROLLBACK TO SAVEPOINT s1;
SELECT dbms_alert.signal('zk_self', 'outer');
SAVEPOINT s2;
SET CONSTRAINTS ora_alert_signal IMMEDIATE;
ROLLBACK TO SAVEPOINT s2;
SAVEPOINT s3;
SAVEPOINT s4;
SELECT dbms_alert.signal('zk_self', 'released savepoint');
SET CONSTRAINTS ora_alert_signal IMMEDIATE;
RELEASE SAVEPOINT s4;
RELEASE SAVEPOINT s3;
COMMIT;
SELECT * FROM dbms_alert.waitone('zk_self', 0);
SELECT * FROM dbms_alert.waitone('zk_self', 0);
SELECT * FROM dbms_alert.waitone('zk_self', 0);

-- A table named ora_alerts elsewhere on the search path does not capture signals.
CREATE TABLE public.ora_alerts(event text, message text);
SET search_path = public, pg_temp, pg_catalog;
SELECT dbms_alert.signal('zk_self', 'still delivered');
RESET search_path;
SELECT * FROM dbms_alert.waitone('zk_self', 0);
SELECT count(*) AS captured FROM public.ora_alerts;

-- The trigger function checks how it is called.
CREATE FUNCTION public.zk_plain_call() RETURNS void
AS '$libdir/zarvik', 'dbms_alert_defered_signal' LANGUAGE C;
SELECT * FROM zk_error($$SELECT public.zk_plain_call()$$);
CREATE TABLE public.zk_other(event text, message text);
CREATE TRIGGER zk_t AFTER INSERT ON public.zk_other
    FOR EACH ROW EXECUTE PROCEDURE zarvik_internal.defered_signal();
SELECT * FROM zk_error($$INSERT INTO public.zk_other VALUES ('zk_self', 'x')$$);
CREATE TRIGGER zk_s AFTER INSERT ON public.ora_alerts
    FOR EACH STATEMENT EXECUTE PROCEDURE zarvik_internal.defered_signal();
SELECT * FROM zk_error($$INSERT INTO public.ora_alerts VALUES ('zk_self', 'x')$$);
DROP TRIGGER zk_s ON public.ora_alerts;
ALTER TABLE public.ora_alerts DROP COLUMN message;
CREATE TRIGGER zk_r AFTER INSERT ON public.ora_alerts
    FOR EACH ROW EXECUTE PROCEDURE zarvik_internal.defered_signal();
SELECT * FROM zk_error($$INSERT INTO public.ora_alerts VALUES ('zk_self')$$);
ALTER TABLE public.ora_alerts ADD COLUMN message text;
SELECT * FROM zk_error($$INSERT INTO public.ora_alerts VALUES (NULL, 'x')$$);
-- Rightly shaped, a table of another schema signals too and loses its own row only.
INSERT INTO public.ora_alerts VALUES ('zk_self', 'from public');
SELECT * FROM dbms_alert.waitone('zk_self', 0);
SELECT count(*) AS rows_left FROM public.ora_alerts;
DROP TABLE public.ora_alerts, public.zk_other;
DROP FUNCTION public.zk_plain_call();

-- At most 30 events have registered sessions at a time.
SELECT count(dbms_alert.register('zk_event_' || i)) FROM generate_series(1, 29) i;
SELECT * FROM zk_error($$SELECT dbms_alert.register('zk_event_30')$$);
SELECT dbms_alert.remove('zk_self');
SELECT dbms_alert.register('zk_event_30');
SELECT dbms_alert.remove('zk_never_registered');
SELECT dbms_alert.removeall();
-- removeall freed every event: 30 new ones fit again.
SELECT count(dbms_alert.register('zk_event_b' || i)) FROM generate_series(1, 30) i;
SELECT dbms_alert.removeall();
SELECT count(*) AS signal_table FROM pg_class WHERE relname = 'ora_alerts' AND relpersistence = 't';
BEGIN READ ONLY;
SELECT * FROM zk_error($$SELECT dbms_alert.signal('zk_read_only', 'm')$$);
COMMIT;
