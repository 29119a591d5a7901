-- The Oracle SQL translator: Oracle statements and their translations, each run on a small HR
-- fixture with the result Oracle documents; the report; PostgreSQL SQL left alone.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
-- A schema of its own: the suites share their database.
CREATE SCHEMA translate_test;
SET search_path = translate_test, oracle;
SET timezone = 'UTC';

-- HR-like fixture: department 30 of Oracle's sample schema, its manager's chain, one
-- department without employees.
CREATE TABLE departments (department_id int PRIMARY KEY, department_name text, manager_id int);
CREATE TABLE employees (employee_id int PRIMARY KEY, last_name text, job_id text,
                        manager_id int, department_id int, salary numeric, hire_date date);
INSERT INTO departments VALUES (10, 'Administration', 200), (30, 'Purchasing', 114),
    (90, 'Executive', 100), (270, 'Payroll', NULL);
INSERT INTO employees VALUES
    (100, 'King', 'AD_PRES', NULL, 90, 24000, '2003-06-17'),
    (101, 'Kochhar', 'AD_VP', 100, 90, 17000, '2005-09-21'),
    (114, 'Raphaely', 'PU_MAN', 100, 30, 11000, '2002-12-07'),
    (115, 'Khoo', 'PU_CLERK', 114, 30, 3100, '2003-05-18'),
    (116, 'Baida', 'PU_CLERK', 114, 30, 2900, '2005-12-24'),
    (117, 'Tobias', 'PU_CLERK', 114, 30, 2800, '2005-07-24'),
    (118, 'Himuro', 'PU_CLERK', 114, 30, 2600, '2006-11-15'),
    (119, 'Colmenares', 'PU_CLERK', 114, 30, 2500, '2007-08-10'),
    (200, 'Whalen', 'AD_ASST', 101, 10, 4400, '2003-09-17');

CREATE TABLE cyclic (id int, parent int);
INSERT INTO cyclic VALUES (1, 2), (2, 1);

-- The rows of a query as one text, in the query's order.
CREATE FUNCTION pg_temp.rows_of(query text) RETURNS text LANGUAGE plpgsql AS $$
DECLARE
    result text;
BEGIN
    EXECUTE 'SELECT string_agg(r::text, '' | '') FROM (' || query || ') r' INTO result;
    RETURN result;
END $$;

-- Queries: the translation, and its rows against what Oracle's documentation shows.
CREATE TABLE queries (id int, oracle text, documented text);
INSERT INTO queries VALUES
(1, $q$SELECT LISTAGG(last_name, '; ') WITHIN GROUP (ORDER BY hire_date, last_name) "Emp_list",
       TO_CHAR(MIN(hire_date), 'DD-MON-YY') "Earliest"
  FROM employees WHERE department_id = 30$q$,
 '("Raphaely; Khoo; Tobias; Baida; Himuro; Colmenares",07-DEC-02)'),
(2, $q$SELECT department_id "Dept.", LISTAGG(employee_id, ',') WITHIN GROUP (ORDER BY employee_id DESC) ids
  FROM employees GROUP BY department_id ORDER BY 1$q$,
 '(10,200) | (30,"119,118,117,116,115,114") | (90,"101,100")'),
(3, $q$SELECT department_id FROM departments
MINUS
SELECT department_id FROM employees ORDER BY 1$q$, '(270)'),
(4, $q$SELECT * FROM (SELECT last_name, salary FROM employees ORDER BY salary DESC) WHERE ROWNUM <= 3$q$,
 '(King,24000) | (Kochhar,17000) | (Raphaely,11000)'),
(5, $q$SELECT ROWNUM, last_name FROM (SELECT last_name FROM employees ORDER BY last_name) WHERE ROWNUM < 3$q$,
 '(1,Baida) | (2,Colmenares)'),
(6, $q$SELECT count(*) FROM (SELECT employee_id FROM employees WHERE ROWNUM = 1 AND salary > 3000)$q$, '(1)'),
(7, $q$SELECT * FROM (SELECT e.*, ROWNUM rnum FROM (SELECT last_name FROM employees ORDER BY employee_id) e
                WHERE ROWNUM <= 4) WHERE rnum > 2$q$,
 '(Raphaely,3) | (Khoo,4)'),
(8, $q$SELECT q'[It's "quoted"]' a, Nq'{x}y}' b, q'!a''b!' c, q'<C:\dir>' d FROM DUAL$q$,
 '("It''s ""quoted""",x}y,a''''b,"C:\\dir")'),
(9, $q$SELECT 1.5f + 2.25d AS s, pg_typeof(1.5f) t1, pg_typeof(2.5D) t2 FROM DUAL$q$, '(3.75,real,"double precision")'),
(10, $q$SELECT SYSDATE - SYSDATE AS same, SYSDATE + 1 - SYSDATE AS tomorrow, TRUNC(SYSDATE) <= SYSDATE today,
        SESSIONTIMEZONE tz, DBTIMEZONE dbtz, pg_typeof(SYSDATE) t1, pg_typeof(SYSTIMESTAMP) t2 FROM DUAL$q$,
 '(0,1,t,UTC,GMT,oradate,"timestamp with time zone")'),
(11, $q$SELECT UID = (SELECT oid::int8 FROM pg_roles WHERE rolname = session_user) same_uid FROM DUAL$q$, '(t)'),
(12, $q$SELECT CAST(salary AS NUMBER(8,2)) s, CAST(last_name AS VARCHAR2(4 CHAR)) n
  FROM employees WHERE employee_id = 115$q$, '(3100.00,Khoo)'),
(13, $q$SELECT d.department_id, e.last_name FROM departments d, employees e
 WHERE d.department_id = e.department_id(+) AND d.department_id IN (10, 270)
 ORDER BY d.department_id, e.last_name$q$, '(10,Whalen) | (270,)'),
(14, $q$SELECT d.department_name, e.last_name FROM departments d, employees e
 WHERE e.department_id(+) = d.department_id AND e.salary(+) > 10000 ORDER BY 1, 2$q$,
 '(Administration,) | (Executive,King) | (Executive,Kochhar) | (Payroll,) | (Purchasing,Raphaely)'),
(15, $q$SELECT e.last_name, d.department_name, m.last_name manager FROM employees e, departments d, employees m
 WHERE d.manager_id = m.employee_id (+) AND e.department_id = d.department_id(+)
   AND e.employee_id IN (100, 115, 200) ORDER BY 1$q$,
 '(Khoo,Purchasing,Raphaely) | (King,Executive,King) | (Whalen,Administration,Whalen)'),
(16, $q$SELECT last_name, employee_id, manager_id, LEVEL
      FROM employees
      START WITH employee_id = 100
      CONNECT BY PRIOR employee_id = manager_id
      ORDER SIBLINGS BY last_name$q$,
 '(King,100,,1) | (Kochhar,101,100,2) | (Whalen,200,101,3) | (Raphaely,114,100,2) | (Baida,116,114,3) | (Colmenares,119,114,3) | (Himuro,118,114,3) | (Khoo,115,114,3) | (Tobias,117,114,3)'),
(17, $q$SELECT LPAD(' ', 2*level-1)||SYS_CONNECT_BY_PATH(last_name, '/') "Path"
   FROM employees
   START WITH last_name = 'Kochhar'
   CONNECT BY PRIOR employee_id = manager_id$q$,
 '(" /Kochhar") | ("   /Kochhar/Whalen")'),
(18, $q$SELECT last_name "Employee", CONNECT_BY_ROOT last_name "Manager",
   LEVEL-1 "Pathlen", SYS_CONNECT_BY_PATH(last_name, '/') "Path"
   FROM employees
   WHERE LEVEL > 1 and department_id = 30 AND last_name IN ('Khoo', 'Raphaely')
   CONNECT BY PRIOR employee_id = manager_id
   ORDER BY "Employee", "Manager", "Pathlen", "Path"$q$,
 '(Khoo,King,2,/King/Raphaely/Khoo) | (Khoo,Raphaely,1,/Raphaely/Khoo) | (Raphaely,King,1,/King/Raphaely)'),
(19, $q$SELECT last_name "Employee", CONNECT_BY_ISLEAF "IsLeaf",
       LEVEL, SYS_CONNECT_BY_PATH(last_name, '/') "Path"
  FROM employees
  WHERE LEVEL <= 3 AND department_id IN (10, 90)
  START WITH employee_id = 100
  CONNECT BY PRIOR employee_id = manager_id AND LEVEL <= 4
  ORDER BY "Employee", "IsLeaf"$q$,
 '(King,0,1,/King) | (Kochhar,0,2,/King/Kochhar) | (Whalen,1,3,/King/Kochhar/Whalen)'),
(20, $q$SELECT n.id, LEVEL, CONNECT_BY_ISCYCLE "Cycle" FROM cyclic n START WITH n.id = 1 CONNECT BY NOCYCLE PRIOR n.id = n.parent$q$,
 '(1,1,0) | (2,2,1)'),
(21, $q$SELECT last_name "Name", LISTAGG(last_name, '; ') WITHIN GROUP (ORDER BY hire_date, last_name)
         OVER (PARTITION BY department_id) as "Emp_list"
  FROM employees WHERE department_id IN (10, 90) ORDER BY "Name"$q$,
 '(King,"King; Kochhar") | (Kochhar,"King; Kochhar") | (Whalen,Whalen)'),
(22, $q$SELECT employee_id, last_name, salary FROM employees ORDER BY salary FETCH FIRST 30 PERCENT ROWS ONLY$q$,
 '(119,Colmenares,2500) | (118,Himuro,2600) | (117,Tobias,2800)');
SELECT id, oracle.translate_sql(oracle) AS translation FROM queries ORDER BY id;
SELECT id, pg_temp.rows_of(oracle.translate_sql(oracle)) IS NOT DISTINCT FROM documented AS as_documented,
       pg_temp.rows_of(oracle.translate_sql(oracle)) AS rows
FROM queries ORDER BY id;

-- Statements run in order, each followed by a query of what it did.
CREATE TABLE statements (id int, oracle text, probe text, documented text);
INSERT INTO statements VALUES
(1, $q$CREATE SEQUENCE customers_seq START WITH 1000 INCREMENT BY 1 NOCACHE NOCYCLE NOORDER
    MAXVALUE 9999999999999999999999999999$q$,
 $q$SELECT start_value, cache_size, cycle, max_value FROM pg_sequences WHERE sequencename = 'customers_seq'$q$,
 '(1000,1,f,9223372036854775807)'),
(2, $q$CREATE TABLE hr_emp (
    employee_id NUMBER(6) CONSTRAINT hr_emp_pk PRIMARY KEY USING INDEX TABLESPACE users ENABLE,
    last_name VARCHAR2(25 BYTE) NOT NULL,
    nick NVARCHAR2(10),
    code CHAR(2 CHAR),
    salary NUMBER(8,2) DEFAULT 0,
    ratio NUMBER,
    rate NUMBER(*,3),
    hired DATE DEFAULT SYSDATE,
    changed TIMESTAMP(3) WITH LOCAL TIME ZONE,
    notes CLOB, photo BLOB, tag RAW(16), legacy LONG,
    f BINARY_FLOAT, d BINARY_DOUBLE, span INTERVAL DAY(3) TO SECOND(2)
) TABLESPACE users PCTFREE 10 INITRANS 2 STORAGE (INITIAL 64K NEXT 1M MAXEXTENTS UNLIMITED) NOLOGGING$q$,
 $q$SELECT string_agg(attname || ' ' || format_type(atttypid, atttypmod), ', ' ORDER BY attnum)
      FROM pg_attribute WHERE attrelid = 'hr_emp'::regclass AND attnum > 0$q$, NULL),
(3, $q$INSERT INTO hr_emp (employee_id, last_name) VALUES (customers_seq.NEXTVAL, 'Khoo')$q$,
 $q$SELECT employee_id, last_name, hired IS NOT NULL, currval('translate_test.customers_seq') FROM hr_emp$q$, '(1000,Khoo,t,1000)'),
(4, $q$ALTER TABLE hr_emp ADD (bonus NUMBER(8,2), title VARCHAR2(30 CHAR) DEFAULT 'n/a')$q$,
 $q$SELECT bonus, title FROM hr_emp$q$, '(,n/a)'),
(5, $q$ALTER TABLE hr_emp MODIFY (bonus NUMBER(10,2) DEFAULT 0, title NOT NULL, last_name NULL)$q$,
 $q$SELECT attname, format_type(atttypid, atttypmod), attnotnull FROM pg_attribute WHERE attrelid = 'hr_emp'::regclass AND attname IN ('bonus', 'last_name', 'title') ORDER BY attname$q$,
 '(bonus,"numeric(10,2)",f) | (last_name,"varchar2(25)",f) | (title,"nvarchar2(30)",t)'),
(6, $q$ALTER TABLE hr_emp ADD CONSTRAINT hr_emp_salary_ck CHECK (salary >= 0) ENABLE NOVALIDATE$q$,
 $q$SELECT convalidated FROM pg_constraint WHERE conname = 'hr_emp_salary_ck'$q$, '(f)'),
(7, $q$ALTER TABLE hr_emp ENABLE VALIDATE CONSTRAINT hr_emp_salary_ck$q$,
 $q$SELECT convalidated FROM pg_constraint WHERE conname = 'hr_emp_salary_ck'$q$, '(t)'),
(8, $q$ALTER TABLE hr_emp DROP (photo, tag)$q$,
 $q$SELECT count(*) FROM pg_attribute WHERE attrelid = 'hr_emp'::regclass AND attname IN ('photo', 'tag') AND NOT attisdropped$q$, '(0)'),
(9, $q$CREATE OR REPLACE FORCE VIEW hr_emp_names AS SELECT employee_id, last_name FROM hr_emp WITH READ ONLY$q$,
 $q$SELECT * FROM hr_emp_names$q$, NULL),
(10, $q$DELETE hr_emp WHERE last_name = 'Khoo'$q$, $q$SELECT count(*) FROM hr_emp$q$, '(0)'),
(11, $q$ALTER SESSION SET NLS_DATE_FORMAT = 'DD-MON-YYYY HH24:MI' TIME_ZONE = '-05:00'$q$,
 $q$SELECT current_setting('zarvik.nls_date_format'), extract(timezone_hour FROM now())$q$, '("DD-MON-YYYY HH24:MI",-5)'),
(12, $q$ALTER SESSION SET TIME_ZONE = 'Europe/Paris' CURRENT_SCHEMA = hr$q$,
 $q$SELECT current_setting('timezone'), current_setting('search_path')$q$, '(Europe/Paris,hr)'),
(13, $q$ALTER SESSION SET TIME_ZONE = LOCAL$q$, $q$SELECT setting = reset_val FROM pg_settings WHERE name = 'TimeZone'$q$, '(t)'),
(15, $q$INSERT INTO translate_test.hr_emp (employee_id, last_name)
    SELECT employee_id, last_name FROM translate_test.employees$q$,
 $q$SELECT count(*) FROM translate_test.hr_emp$q$, '(9)'),
(16, $q$UPDATE translate_test.hr_emp e SET e.bonus = ROWNUM * 10 WHERE e.employee_id < 200$q$,
 $q$SELECT count(*), sum(bonus) FROM translate_test.hr_emp WHERE bonus >= 10$q$, '(8,360.00)'),
(17, $q$DELETE translate_test.hr_emp WHERE bonus > 0 AND ROWNUM <= 3$q$,
 $q$SELECT count(*) FROM translate_test.hr_emp$q$, '(6)'),
(14, $q$CREATE INDEX hr_emp_name_ix ON translate_test.hr_emp (last_name) TABLESPACE users COMPUTE STATISTICS NOLOGGING PARALLEL 4$q$,
 $q$SELECT indexdef FROM pg_indexes WHERE indexname = 'hr_emp_name_ix'$q$, NULL);
CREATE FUNCTION pg_temp.run_statement(stmt text, probe text) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    EXECUTE oracle.translate_sql(stmt);
    RETURN pg_temp.rows_of(probe);
END $$;
SELECT id, oracle.translate_sql(oracle) AS translation FROM statements ORDER BY id;
SELECT id, (r IS NOT DISTINCT FROM documented OR documented IS NULL) AS as_documented, r AS rows
FROM (SELECT id, documented, pg_temp.run_statement(oracle, probe) r FROM statements ORDER BY id) s;
RESET search_path;
SET search_path = translate_test, oracle;
SET timezone = 'UTC';

-- PL/SQL units: procedures, functions, triggers and anonymous blocks, run on the fixture.  (The
-- function starts its list from '', which is NULL in Oracle and empty here: || then agrees.)
CREATE TABLE audit_log (employee_id int, action text);
CREATE TABLE plsql_units (id int, oracle text, probe text, documented text);
INSERT INTO plsql_units VALUES
(1, $q$CREATE OR REPLACE PROCEDURE raise_salary(p_id IN NUMBER, p_pct IN NUMBER, p_new OUT NUMBER) IS
  v_sal employees.salary%TYPE;
BEGIN
  SELECT salary INTO v_sal FROM employees WHERE employee_id = p_id;
  p_new := v_sal * (1 + p_pct / 100);
  UPDATE employees SET salary = p_new WHERE employee_id = p_id;
EXCEPTION
  WHEN NO_DATA_FOUND THEN
    RAISE_APPLICATION_ERROR(-20001, 'no employee ' || p_id);
END raise_salary;$q$,
 $q$SELECT salary FROM employees WHERE employee_id = 115$q$, '(3100)'),
(2, $q$CREATE OR REPLACE FUNCTION dept_salaries(p_dept IN NUMBER) RETURN VARCHAR2 IS
  CURSOR c_emp IS SELECT last_name, salary FROM employees WHERE department_id = p_dept ORDER BY employee_id;
  v_list VARCHAR2(4000) := '';
  v_total NUMBER := 0;
BEGIN
  FOR e IN c_emp LOOP
    v_total := v_total + e.salary;
  END LOOP;
  FOR r IN (SELECT last_name FROM employees WHERE department_id = p_dept ORDER BY last_name) LOOP
    v_list := v_list || r.last_name || ' ';
  END LOOP;
  RETURN v_list || v_total;
END;$q$,
 $q$SELECT dept_salaries(90), dept_salaries(270)$q$, '("King Kochhar 41000",0)'),
(3, $q$CREATE OR REPLACE TRIGGER employees_audit
  BEFORE INSERT OR UPDATE OF salary OR DELETE ON employees
  FOR EACH ROW
DECLARE
  v_action VARCHAR2(1);
BEGIN
  IF INSERTING THEN
    v_action := 'I';
    IF :NEW.hire_date IS NULL THEN
      :NEW.hire_date := TRUNC(SYSDATE);
    END IF;
  ELSIF UPDATING THEN
    v_action := 'U';
  ELSIF DELETING THEN
    v_action := 'D';
  END IF;
  INSERT INTO audit_log VALUES (NVL(:NEW.employee_id, :OLD.employee_id), v_action);
END;$q$,
 $q$SELECT tgname FROM pg_trigger WHERE tgrelid = 'employees'::regclass$q$, '(employees_audit)'),
(4, $q$DECLARE
  v_new NUMBER;
BEGIN
  INSERT INTO employees (employee_id, last_name, department_id, salary) VALUES (300, 'Newman', 10, 1000);
  UPDATE employees SET salary = salary + 1 WHERE employee_id = 300;
  DELETE employees WHERE employee_id = 300;
  raise_salary(115, 10, v_new);
  INSERT INTO audit_log VALUES (v_new, 'new salary');
END;$q$,
 $q$SELECT string_agg(employee_id || action, ',' ORDER BY action DESC, employee_id) FROM audit_log$q$, '("3410new salary,115U,300U,300I,300D")'),
(5, $q$DECLARE
  v_new NUMBER;
BEGIN
  raise_salary(999, 10, v_new);
EXCEPTION
  WHEN OTHERS THEN
    INSERT INTO audit_log VALUES (999, SQLERRM);
END;$q$,
 $q$SELECT action FROM audit_log WHERE employee_id = 999$q$, '("no employee 999")'),
(6, $q$DECLARE
  e_none EXCEPTION;
  v_list VARCHAR2(100) := '';
  v_n PLS_INTEGER := 3;
BEGIN
  FOR i IN REVERSE 1..v_n LOOP
    v_list := v_list || i;
  END LOOP;
  UPDATE employees SET salary = salary WHERE department_id = 30;
  INSERT INTO audit_log VALUES (SQL%ROWCOUNT, v_list);
  BEGIN
    RAISE e_none;
  EXCEPTION
    WHEN e_none THEN
      INSERT INTO audit_log VALUES (SQL%ROWCOUNT - 1, 'caught');
  END;
END;$q$,
 $q$SELECT string_agg(employee_id || ':' || action, ',' ORDER BY employee_id) FROM audit_log WHERE action IN ('321', 'caught')$q$,
 '("0:caught,6:321")');
SELECT id, oracle.translate_sql(oracle) AS translation FROM plsql_units ORDER BY id;
SELECT id, (r IS NOT DISTINCT FROM documented OR documented IS NULL) AS as_documented, r AS rows
FROM (SELECT id, documented, pg_temp.run_statement(oracle, probe) r FROM plsql_units ORDER BY id) s;
SELECT employee_id, salary = 3410 AS raised, hire_date IS NOT NULL AS dated FROM employees WHERE employee_id = 115;

-- What the report says, for a statement of each kind (positions count characters, from 1).
SELECT r.* FROM oracle.translate_sql_report($q$SELECT SYSDATE, s.NEXTVAL, 'é' FROM DUAL$q$) r;
SELECT r.* FROM oracle.translate_sql_report($q$ALTER TABLE t ADD (c NUMBER) TABLESPACE users$q$) r;

-- Left as written, with the reason: constructs without a translation yet, uses of ROWNUM
-- that have no LIMIT form, and the unknown.
CREATE TABLE left_cases (id int, oracle text);
INSERT INTO left_cases VALUES
(1, $q$SELECT * FROM employees START WITH manager_id IS NULL CONNECT BY PRIOR employee_id = manager_id$q$),
(2, $q$SELECT e.last_name, d.department_name FROM employees e, departments d WHERE e.department_id = d.department_id(+) OR e.salary > 0$q$),
(3, $q$CREATE OR REPLACE PACKAGE emp_mgmt AS
  PROCEDURE remove_emp(p_id NUMBER);
END emp_mgmt;$q$),
(4, $q$SELECT count(*) FROM employees WHERE ROWNUM <= 3$q$),
(5, $q$SELECT last_name FROM employees WHERE ROWNUM <= 3 ORDER BY last_name$q$),
(6, $q$SELECT last_name FROM employees WHERE ROWNUM > 1 OR salary > 0$q$),
(7, $q$UPDATE employees SET salary = ROWNUM WHERE ROWNUM > 2$q$),
(8, $q$SELECT last_name FROM employees WHERE ROWNUM = 2$q$),
(9, $q$SELECT LISTAGG(last_name, ',') WITHIN GROUP (ORDER BY last_name) OVER (ORDER BY department_id) FROM employees$q$),
(10, $q$SELECT last_name FROM employees ORDER BY salary FETCH FIRST 10 PERCENT ROWS WITH TIES$q$),
(11, $q$ALTER SESSION SET OPTIMIZER_MODE = FIRST_ROWS$q$),
(12, $q$ALTER TABLE employees DISABLE CONSTRAINT emp_fk$q$),
(13, $q$SELECT level FROM employees$q$),
(14, $q$SELECT q'[never closed FROM dual$q$),
(15, $q$SELECT * FROM employees e, departments d WHERE e.department_id(+) = d.department_id(+)$q$),
(16, $q$SELECT * FROM employees e JOIN departments d ON e.department_id = d.department_id, jobs j WHERE j.job_id(+) = e.job_id$q$),
(17, $q$SELECT last_name FROM employees START WITH manager_id IS NULL CONNECT BY PRIOR employee_id = manager_id ORDER SIBLINGS BY last_name DESC$q$),
(18, $q$SELECT e.last_name, d.department_name FROM employees e, departments d START WITH e.manager_id IS NULL CONNECT BY PRIOR e.employee_id = e.manager_id$q$),
(19, $q$CREATE FUNCTION f RETURN NUMBER PIPELINED IS BEGIN NULL; END;$q$),
(20, $q$DECLARE
  e_bad EXCEPTION;
  PRAGMA EXCEPTION_INIT(e_bad, -20001);
BEGIN
  FOR i IN 1..3 LOOP
    EXECUTE IMMEDIATE 'UPDATE t SET x = :v' USING i;
  END LOOP;
  GOTO done;
END;$q$),
(21, $q$CREATE PUBLIC SYNONYM emp FOR hr.employees$q$),
(22, $q$INSERT ALL INTO a VALUES (1) INTO b VALUES (2) SELECT * FROM dual$q$),
(23, $q$MERGE INTO t USING s ON (t.id = s.id) WHEN MATCHED THEN UPDATE SET x = s.x DELETE WHERE s.x < 0$q$),
(24, $q$MERGE INTO bonuses D USING (SELECT employee_id, salary FROM employees) S ON (D.employee_id = S.employee_id)
  WHEN MATCHED THEN UPDATE SET D.bonus = D.bonus + S.salary*.01
  WHEN NOT MATCHED THEN INSERT (D.employee_id, D.bonus) VALUES (S.employee_id, S.salary*.01)$q$);
SELECT c.id, oracle.translate_sql(c.oracle) = c.oracle AS unchanged, r.construct, r.action
FROM left_cases c, oracle.translate_sql_report(c.oracle) r
WHERE r.action NOT LIKE 'rewritten%' ORDER BY c.id, r.pos;
SELECT oracle.translate_sql(oracle) FROM left_cases WHERE id = 24;

-- Translating twice changes nothing.
SELECT 'queries' AS kind, count(*) FILTER (WHERE t2 <> t1) AS changed_again, count(*) AS statements
FROM (SELECT oracle.translate_sql(oracle) t1, oracle.translate_sql(oracle.translate_sql(oracle)) t2 FROM queries) q
UNION ALL
SELECT 'statements', count(*) FILTER (WHERE t2 <> t1), count(*)
FROM (SELECT oracle.translate_sql(oracle) t1, oracle.translate_sql(oracle.translate_sql(oracle)) t2 FROM statements) s
UNION ALL
SELECT 'plsql', count(*) FILTER (WHERE t2 <> t1), count(*)
FROM (SELECT oracle.translate_sql(oracle) t1, oracle.translate_sql(oracle.translate_sql(oracle)) t2 FROM plsql_units) p
UNION ALL
SELECT 'left', count(*) FILTER (WHERE t2 <> t1), count(*)
FROM (SELECT oracle.translate_sql(oracle) t1, oracle.translate_sql(oracle.translate_sql(oracle)) t2 FROM left_cases) l;

-- Bytes outside the rewrites are kept: literals, quoted identifiers and comments that spell
-- the constructs, odd spacing, multibyte text, unterminated literals at the end.
SELECT s, oracle.translate_sql(s) = s AS unchanged
FROM (VALUES ($q$SELECT 'SYSDATE', "SYSDATE", /* SYSDATE q'[x]' */ 1 -- ROWNUM MINUS
FROM t$q$),
             ($q$SELECT $$ x.NEXTVAL $$, E'it\'s MINUS' FROM "DUAL"$q$),
             ($q$SELECT 'é' || "ü" FROM t WHERE x = 'SYSDATE$q$),
             (''), (' '), ($q$/* unterminated SYSDATE$q$)) v(s);
SELECT oracle.translate_sql($q$SELECT  SYSDATE/*a*/,	'x' ||'y' FROM   DUAL   WHERE   ROWNUM<=2;$q$);
-- A script's slash lines end statements and PL/SQL units, as in SQL*Plus.
SELECT oracle.translate_sql(E'SELECT 1 FROM dual\n/\nBEGIN\n  NULL;\nEND;\n/\nSELECT 2 / 1 FROM dual;\n');

-- NULL in, NULL out; a scanner error is the scanner's.
SELECT oracle.translate_sql(NULL) IS NULL AS null_sql, count(*) AS null_rows FROM oracle.translate_sql_report(NULL);
SELECT * FROM public.zk_error($q$SELECT oracle.translate_sql('SELECT "" FROM t')$q$);

-- PostgreSQL SQL is left alone: every statement of the module suites comes back unchanged,
-- but for the column types that Oracle's DDL shares with them (varchar2 and nvarchar2 are
-- qualified, a DATE column is Oracle's DATE), and translating twice changes nothing.
\set testdir `dirname "$ZARVIK_TEST_HELPERS"`
CREATE TABLE suites AS
    SELECT f, convert_from(pg_read_binary_file(:'testdir' || '/sql/' || f), 'UTF8') AS src
    FROM pg_ls_dir(:'testdir' || '/sql') f WHERE f LIKE '%.sql' AND f <> 'translate.sql';
SELECT count(*) > 25 AS suites_read,
       count(*) FILTER (WHERE oracle.translate_sql(oracle.translate_sql(src)) <> oracle.translate_sql(src)) AS changed_again
FROM suites;
SELECT f, r.pos, r.construct, r.action
FROM suites, oracle.translate_sql_report(src) r
WHERE (r.action LIKE 'rewritten%' OR r.action LIKE 'dropped%' OR r.action LIKE '%added%')
  AND lower(r.construct) NOT IN ('varchar2', 'nvarchar2', 'date')
ORDER BY 1, 2;

RESET search_path;
SET client_min_messages = warning;
DROP SCHEMA translate_test CASCADE;
RESET client_min_messages;

-- So are the install scripts of the server's own extensions (where they are installed), a
-- larger body of PostgreSQL SQL.
CREATE TEMP TABLE server_scripts AS
    SELECT convert_from(pg_read_binary_file(dir || '/' || f), 'UTF8') AS src
    FROM (SELECT setting || '/extension' AS dir FROM pg_config WHERE name = 'SHAREDIR') d,
         pg_ls_dir(dir) f
    WHERE f LIKE '%.sql' AND f NOT LIKE 'zarvik%';
SELECT count(*) FILTER (WHERE oracle.translate_sql(src) <> src) AS changed FROM server_scripts;
