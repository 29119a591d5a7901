-- DBMS_ALERT within one session: argument errors, timeouts, the signal table and its
-- trigger, and what commit, rollback and SET CONSTRAINTS do to a signal.
\set ECHO none
\getenv helpers ZARVIK_TEST_HELPERS
\i :helpers
\set ECHO all

-- NULL event names are refused; register and remove are strict and do nothing.
SELECT * FROM zk_error($$SELECT dbms_alert.waitone(NULL, 0)$$);
SELECT * FROM zk_error($$SELECT dbms_alert.signal(NULL, 'm')$$);
SELECT dbms_alert.register(NULL) IS NULL AS noop, dbms_alert.remove(NULL) IS NULL AS noop;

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
SELECT c.relname, c.relacl, count(t.*) AS triggers,
       (SELECT count(*) FROM pg_temp.ora_alerts) AS rows_left
FROM pg_class c LEFT JOIN pg_trigger t ON t.tgrelid = c.oid AND t.tgname = 'ora_alert_signal'
WHERE c.relnamespace = pg_my_temp_schema() AND c.relname = 'ora_alerts'
GROUP BY c.relname, c.relacl;
SELECT tgdeferrable, tginitdeferred FROM pg_trigger WHERE tgname = 'ora_alert_signal';

-- Before commit nothing is delivered; rollback drops the signal; SET CONSTRAINTS ... IMMEDIATE
-- delivers at once.
SELECT * FROM dbms_alert.waitone('zk_self', 0);
BEGIN;
SELECT dbms_alert.signal('zk_self', 'rolled back');
SELECT * FROM dbms_alert.waitone('zk_self', 0);
ROLLBACK;
SELECT * FROM dbms_alert.waitone('zk_self', 0);
BEGIN;
SELECT dbms_alert.signal('zk_self', 'immediate');
SET CONSTRAINTS ora_alert_signal IMMEDIATE;
SELECT * FROM dbms_alert.waitone('zk_self', 0);
COMMIT;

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
    FOR EACH ROW EXECUTE PROCEDURE dbms_alert.defered_signal();
SELECT * FROM zk_error($$INSERT INTO public.zk_other VALUES ('zk_self', 'x')$$);
CREATE TRIGGER zk_s AFTER INSERT ON public.ora_alerts
    FOR EACH STATEMENT EXECUTE PROCEDURE dbms_alert.defered_signal();
SELECT * FROM zk_error($$INSERT INTO public.ora_alerts VALUES ('zk_self', 'x')$$);
DROP TRIGGER zk_s ON public.ora_alerts;
ALTER TABLE public.ora_alerts DROP COLUMN message;
CREATE TRIGGER zk_r AFTER INSERT ON public.ora_alerts
    FOR EACH ROW EXECUTE PROCEDURE dbms_alert.defered_signal();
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
