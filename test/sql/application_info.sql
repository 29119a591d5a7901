-- DBMS_APPLICATION_INFO: module, action and client info, Oracle's length limits, the session's
-- row of the sessions view, and application_name on request.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

\pset null <null>
-- Nothing set yet.
SELECT * FROM dbms_application_info.read_module(), dbms_application_info.read_client_info();

-- Values are cut to 48 (module), 32 (action) and 64 (client info) bytes, never inside a
-- character; NULL and the empty string (Oracle's NULL) clear.
CREATE FUNCTION pg_temp.set_and_read(module text, action text, client_info text,
    OUT module_name text, OUT action_name text, OUT client_info_read text)
LANGUAGE plpgsql AS $$
BEGIN
    PERFORM dbms_application_info.set_module(module, action);
    PERFORM dbms_application_info.set_client_info(client_info);
    SELECT r.module_name, r.action_name INTO module_name, action_name
    FROM dbms_application_info.read_module() r;
    client_info_read := dbms_application_info.read_client_info();
END $$;
SELECT r.*
FROM (VALUES (1, 'billing', 'month end', 'terminal 3'),
             (2, repeat('m', 60), repeat('a', 40), repeat('c', 70)),
             (3, NULL, NULL, NULL),
             (4, '', '', '')) AS t(n, module, action, client_info),
     pg_temp.set_and_read(module, action, client_info) AS r
ORDER BY n;
SELECT dbms_application_info.set_module(repeat('€', 20), repeat('€', 20)),
       dbms_application_info.set_client_info(repeat('€', 30));
SELECT octet_length(module_name) AS module_bytes, octet_length(action_name) AS action_bytes,
       octet_length(dbms_application_info.read_client_info()) AS client_info_bytes
FROM dbms_application_info.read_module();

-- set_action keeps the module; a rollback undoes nothing.
SELECT dbms_application_info.set_module('loader', 'start');
BEGIN;
SELECT dbms_application_info.set_action('rows');
SELECT dbms_application_info.set_client_info('in a transaction');
ROLLBACK;
SELECT * FROM dbms_application_info.read_module(), dbms_application_info.read_client_info();

-- The session's own row (other sessions' rows: see the isolation suite).
SELECT dbms_session.set_identifier('clerk');
SELECT module, action, client_info, client_identifier
FROM dbms_application_info.sessions WHERE pid = pg_backend_pid();

-- application_name follows module and action only when asked to, and goes back when not.
SET application_name = 'zk_app';
SELECT dbms_application_info.set_module('payroll', 'run');
SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid();
SET zarvik.application_info_to_application_name = on;
SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid();
SELECT dbms_application_info.set_action(NULL);
SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid();
SELECT dbms_application_info.set_module('Grüße', 'tab	here');
SELECT application_name FROM pg_stat_activity WHERE pid = pg_backend_pid();
RESET zarvik.application_info_to_application_name;
SELECT application_name, current_setting('application_name') AS setting
FROM pg_stat_activity WHERE pid = pg_backend_pid();
RESET application_name;
SELECT dbms_application_info.set_module(NULL, NULL), dbms_application_info.set_client_info(NULL),
       dbms_session.clear_identifier();
