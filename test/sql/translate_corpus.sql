-- The translator over a corpus of Oracle statements written after the examples of Oracle's SQL
-- Language Reference and PL/SQL Language Reference (HR schema): each runs as written and as
-- translated, in order, on an HR-like schema; the constructs left are listed.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
-- A schema of its own: the suites share their database.
CREATE SCHEMA translate_corpus;
SET search_path = translate_corpus, oracle;
SET timezone = 'UTC';
SET client_min_messages = warning;

CREATE TABLE departments (department_id int PRIMARY KEY, department_name text, manager_id int,
                          location_id int);
CREATE TABLE employees (employee_id int PRIMARY KEY, first_name text, last_name text, email text,
                        phone_number text, hire_date oracle.oradate, job_id text, salary numeric,
                        commission_pct numeric, manager_id int, department_id int);
INSERT INTO departments VALUES (10, 'Administration', 200, 1700), (30, 'Purchasing', 114, 1700),
    (90, 'Executive', 100, 1700), (110, 'Accounting', 205, 1700), (270, 'Payroll', NULL, 1700);
INSERT INTO employees VALUES
    (100, 'Steven', 'King', 'SKING', '515.123.4567', '2003-06-17', 'AD_PRES', 24000, NULL, NULL, 90),
    (101, 'Neena', 'Kochhar', 'NKOCHHAR', '515.123.4568', '2005-09-21', 'AD_VP', 17000, NULL, 100, 90),
    (114, 'Den', 'Raphaely', 'DRAPHEAL', '515.127.4561', '2002-12-07', 'PU_MAN', 11000, NULL, 100, 30),
    (115, 'Alexander', 'Khoo', 'AKHOO', '515.127.4562', '2003-05-18', 'PU_CLERK', 3100, NULL, 114, 30),
    (200, 'Jennifer', 'Whalen', 'JWHALEN', '515.123.4444', '2003-09-17', 'AD_ASST', 4400, NULL, 101, 10),
    (205, 'Shelley', 'Higgins', 'SHIGGINS', '515.123.8080', '2002-06-07', 'AC_MGR', 12008, NULL, 101, 110),
    (206, 'William', 'Gietz', 'WGIETZ', '515.123.8181', '2002-06-07', 'AC_ACCOUNT', 8300, NULL, 205, 110);

CREATE TABLE corpus (id int, stmt text);
INSERT INTO corpus VALUES
(1, $q$SELECT last_name, job_id, salary, department_id FROM employees
  WHERE NOT (job_id = 'PU_CLERK' AND department_id = 30) ORDER BY last_name$q$),
(2, $q$SELECT SYSDATE FROM DUAL$q$),
(3, $q$SELECT TO_CHAR(SYSDATE, 'MM-DD-YYYY HH24:MI:SS') "NOW" FROM DUAL$q$),
(4, $q$SELECT SYSTIMESTAMP FROM DUAL$q$),
(5, $q$SELECT SESSIONTIMEZONE, DBTIMEZONE FROM DUAL$q$),
(6, $q$SELECT USER, UID FROM DUAL$q$),
(7, $q$SELECT SYSDATE + 1 "Tomorrow", TRUNC(SYSDATE, 'MM') "Month" FROM DUAL$q$),
(8, $q$SELECT last_name, hire_date FROM employees WHERE hire_date < SYSDATE - 365 ORDER BY hire_date$q$),
(9, $q$CREATE SEQUENCE customers_seq START WITH 1000 INCREMENT BY 1 NOCACHE NOCYCLE$q$),
(10, $q$SELECT customers_seq.NEXTVAL FROM DUAL$q$),
(11, $q$SELECT customers_seq.CURRVAL FROM DUAL$q$),
(12, $q$CREATE SEQUENCE employees_seq START WITH 207 INCREMENT BY 1 MAXVALUE 9999999999999999999999999999 NOCACHE NOORDER$q$),
(13, $q$INSERT INTO employees (employee_id, last_name, email, hire_date, job_id, salary, department_id)
  VALUES (employees_seq.nextval, 'Doe', 'JDOE', SYSDATE, 'PU_CLERK', 2800, 30)$q$),
(14, $q$SELECT department_id FROM departments MINUS SELECT department_id FROM employees ORDER BY 1$q$),
(15, $q$SELECT LISTAGG(last_name, '; ') WITHIN GROUP (ORDER BY hire_date, last_name) "Emp_list",
       MIN(hire_date) "Earliest" FROM employees WHERE department_id = 30$q$),
(16, $q$SELECT department_id "Dept.", LISTAGG(last_name, '; ') WITHIN GROUP (ORDER BY hire_date) "Employees"
  FROM employees GROUP BY department_id ORDER BY department_id$q$),
(17, $q$SELECT department_id "Dept", hire_date "Date", last_name "Name",
       LISTAGG(last_name, '; ') WITHIN GROUP (ORDER BY hire_date, last_name)
         OVER (PARTITION BY department_id) as "Emp_list"
  FROM employees WHERE hire_date < '01-SEP-2003' ORDER BY "Dept", "Date", "Name"$q$),
(18, $q$SELECT q'!name LIKE '%DBMS_%%'!' FROM DUAL$q$),
(19, $q$SELECT q'<'So,' she said, 'It's finished.'>' FROM DUAL$q$),
(20, $q$SELECT q'{SELECT * FROM employees WHERE last_name = 'Smith';}' FROM DUAL$q$),
(21, $q$SELECT 25f + 2.5d, 1.5e3F FROM DUAL$q$),
(22, $q$SELECT * FROM employees WHERE ROWNUM < 11$q$),
(23, $q$SELECT * FROM (SELECT * FROM employees ORDER BY employee_id) WHERE ROWNUM < 11$q$),
(24, $q$SELECT * FROM employees WHERE ROWNUM > 1$q$),
(25, $q$UPDATE employees SET commission_pct = ROWNUM$q$),
(26, $q$SELECT ROWNUM, last_name FROM employees WHERE ROWNUM <= 3 AND department_id = 30$q$),
(27, $q$SELECT * FROM (SELECT last_name, salary FROM employees ORDER BY salary DESC) WHERE ROWNUM <= 3$q$),
(28, $q$SELECT d.department_id, e.last_name FROM departments d, employees e
  WHERE d.department_id = e.department_id(+) ORDER BY d.department_id, e.last_name$q$),
(29, $q$SELECT d.department_id, e.last_name FROM departments d LEFT OUTER JOIN employees e
  ON d.department_id = e.department_id ORDER BY d.department_id, e.last_name$q$),
(30, $q$SELECT e.last_name, d.department_name FROM employees e, departments d
  WHERE e.department_id = d.department_id(+) AND d.location_id(+) = 1700$q$),
(31, $q$SELECT employee_id, last_name, manager_id FROM employees CONNECT BY PRIOR employee_id = manager_id$q$),
(32, $q$SELECT employee_id, last_name, manager_id, LEVEL FROM employees CONNECT BY PRIOR employee_id = manager_id$q$),
(33, $q$SELECT last_name, employee_id, manager_id, LEVEL FROM employees
  START WITH employee_id = 100 CONNECT BY PRIOR employee_id = manager_id ORDER SIBLINGS BY last_name$q$),
(34, $q$SELECT last_name "Employee", CONNECT_BY_ISCYCLE "Cycle", LEVEL, SYS_CONNECT_BY_PATH(last_name, '/') "Path"
  FROM employees WHERE level <= 3 AND department_id = 80 START WITH last_name = 'King'
  CONNECT BY NOCYCLE PRIOR employee_id = manager_id AND LEVEL <= 4 ORDER BY "Employee", "Cycle"$q$),
(35, $q$SELECT LPAD(' ', 2*level-1)||SYS_CONNECT_BY_PATH(last_name, '/') "Path" FROM employees
  START WITH last_name = 'Kochhar' CONNECT BY PRIOR employee_id = manager_id$q$),
(36, $q$SELECT last_name "Employee", CONNECT_BY_ROOT last_name "Manager", LEVEL-1 "Pathlen",
       SYS_CONNECT_BY_PATH(last_name, '/') "Path"
  FROM employees WHERE LEVEL > 1 and department_id = 110
  CONNECT BY PRIOR employee_id = manager_id ORDER BY "Employee", "Manager", "Pathlen", "Path"$q$),
(37, $q$SELECT name, SUM(salary) "Total_Salary" FROM (
  SELECT CONNECT_BY_ROOT last_name as name, Salary FROM employees WHERE department_id = 110
  CONNECT BY PRIOR employee_id = manager_id) GROUP BY name ORDER BY name, "Total_Salary"$q$),
(38, $q$SELECT last_name "Employee", CONNECT_BY_ISLEAF "IsLeaf", LEVEL, SYS_CONNECT_BY_PATH(last_name, '/') "Path"
  FROM employees WHERE LEVEL <= 3 AND department_id = 110 START WITH employee_id = 100
  CONNECT BY PRIOR employee_id = manager_id AND LEVEL <= 4 ORDER BY "Employee", "IsLeaf"$q$),
(39, $q$CREATE TABLE employees_demo
    ( employee_id    NUMBER(6)
    , first_name     VARCHAR2(20)
    , last_name      VARCHAR2(25) CONSTRAINT emp_last_name_nn_demo NOT NULL
    , email          VARCHAR2(25) CONSTRAINT emp_email_nn_demo NOT NULL
    , phone_number   VARCHAR2(20)
    , hire_date      DATE DEFAULT SYSDATE CONSTRAINT emp_hire_date_nn_demo NOT NULL
    , job_id         VARCHAR2(10) CONSTRAINT emp_job_nn_demo NOT NULL
    , salary         NUMBER(8,2) CONSTRAINT emp_salary_nn_demo NOT NULL
    , commission_pct NUMBER(2,2)
    , manager_id     NUMBER(6)
    , department_id  NUMBER(4)
    , dn             VARCHAR2(300)
    , CONSTRAINT     emp_salary_min_demo CHECK (salary > 0)
    , CONSTRAINT     emp_email_uk_demo UNIQUE (email)
    ) TABLESPACE example STORAGE (INITIAL 8M NEXT 1M)$q$),
(40, $q$CREATE TABLE departments_demo
    ( department_id   NUMBER(4) PRIMARY KEY DISABLE
    , department_name VARCHAR2(30) CHECK (department_name = UPPER(department_name))
    , manager_id      NUMBER(6)
    , location_id     NUMBER(4))$q$),
(41, $q$CREATE TABLE countries_demo
    ( country_id      CHAR(2) CONSTRAINT country_id_nn_demo NOT NULL
    , country_name    VARCHAR2(40)
    , currency_name   VARCHAR2(25)
    , currency_symbol VARCHAR2(3)
    , region          VARCHAR2(15)
    , CONSTRAINT country_c_id_pk_demo PRIMARY KEY (country_id))
    ORGANIZATION INDEX INCLUDING country_name PCTTHRESHOLD 2 STORAGE (INITIAL 4K) OVERFLOW STORAGE (INITIAL 4K)$q$),
(42, $q$CREATE TABLE print_media_demo (product_id NUMBER(6), ad_id NUMBER(6), ad_composite BLOB,
    ad_sourcetext CLOB, ad_fltextn NCLOB, ad_photo BLOB, ad_raw RAW(2000), ad_long LONG RAW)
    LOB (ad_sourcetext) STORE AS SECUREFILE (TABLESPACE auto_seg_ts) NOCOMPRESS LOGGING$q$),
(43, $q$CREATE GLOBAL TEMPORARY TABLE today_hires ON COMMIT PRESERVE ROWS
    AS SELECT * FROM employees WHERE hire_date = SYSDATE$q$),
(44, $q$CREATE TABLE later_dates (d TIMESTAMP WITH LOCAL TIME ZONE, t TIMESTAMP(3), f BINARY_FLOAT,
    g BINARY_DOUBLE, i INTERVAL DAY(3) TO SECOND(2), y INTERVAL YEAR(2) TO MONTH)$q$),
(45, $q$ALTER TABLE employees_demo ADD (duty_pct NUMBER(2,2) CHECK (duty_pct < 10.5), visa_needed VARCHAR2(3))$q$),
(46, $q$ALTER TABLE employees_demo MODIFY (duty_pct NUMBER(3,2))$q$),
(47, $q$ALTER TABLE employees_demo MODIFY (salary DEFAULT 1000 NULL)$q$),
(48, $q$ALTER TABLE employees_demo DROP (dn, visa_needed) CASCADE CONSTRAINTS$q$),
(49, $q$ALTER TABLE employees_demo ADD CONSTRAINT emp_commission_ck CHECK (commission_pct < 0.9) ENABLE NOVALIDATE$q$),
(50, $q$ALTER TABLE employees_demo ENABLE VALIDATE CONSTRAINT emp_commission_ck$q$),
(51, $q$ALTER TABLE employees_demo DISABLE CONSTRAINT emp_email_uk_demo$q$),
(52, $q$CREATE INDEX emp_ename ON employees_demo (last_name) TABLESPACE users
    STORAGE (INITIAL 20K NEXT 20k PCTINCREASE 75)$q$),
(53, $q$CREATE BITMAP INDEX emp_job_bix ON employees_demo (job_id) NOLOGGING COMPUTE STATISTICS$q$),
(54, $q$CREATE VIEW clerk AS SELECT employee_id, last_name, department_id, job_id FROM employees
    WHERE job_id = 'PU_CLERK' or job_id = 'SH_CLERK' or job_id = 'ST_CLERK' WITH CHECK OPTION$q$),
(55, $q$CREATE VIEW emp_ro (name, mail, pay) AS SELECT last_name, email, salary FROM employees WITH READ ONLY$q$),
(56, $q$ALTER SESSION SET NLS_DATE_FORMAT = 'YYYY MM DD HH24:MI:SS'$q$),
(57, $q$ALTER SESSION SET TIME_ZONE = '-5:00'$q$),
(58, $q$ALTER SESSION SET TIME_ZONE = 'America/New_York'$q$),
(59, $q$ALTER SESSION SET TIME_ZONE = DBTIMEZONE$q$),
(60, $q$ALTER SESSION SET CURRENT_SCHEMA = hr$q$),
(61, $q$ALTER SESSION ENABLE PARALLEL DML$q$),
(62, $q$DELETE employees WHERE last_name = 'Doe'$q$),
(63, $q$SELECT employee_id, last_name FROM employees ORDER BY employee_id FETCH FIRST 5 ROWS ONLY$q$),
(64, $q$SELECT employee_id, last_name, salary FROM employees ORDER BY salary FETCH FIRST 5 PERCENT ROWS ONLY$q$),
(65, $q$SELECT CAST('22-OCT-1997' AS TIMESTAMP WITH LOCAL TIME ZONE) FROM DUAL$q$),
(66, $q$CREATE PROCEDURE remove_emp (employee_id NUMBER) AS
   tot_emps NUMBER;
   BEGIN
      DELETE FROM employees
      WHERE employees.employee_id = remove_emp.employee_id;
   tot_emps := tot_emps - 1;
   END;$q$),
(67, $q$CREATE FUNCTION get_sal(emp_no IN NUMBER)
   RETURN NUMBER
   IS emp_sal NUMBER(11,2);
   BEGIN
      SELECT salary
      INTO emp_sal
      FROM employees
      WHERE employee_id = emp_no;
      RETURN(emp_sal);
    END;$q$),
(68, $q$CREATE OR REPLACE TRIGGER print_salary_changes
  BEFORE DELETE OR INSERT OR UPDATE ON employees
  FOR EACH ROW
  WHEN (NEW.job_id <> 'AD_PRES')
DECLARE
  sal_diff NUMBER;
BEGIN
  sal_diff  := :NEW.salary  - :OLD.salary;
  DBMS_OUTPUT.PUT(:NEW.last_name || ': ');
  DBMS_OUTPUT.PUT('Old salary = ' || :OLD.salary || ', ');
  DBMS_OUTPUT.PUT('New salary = ' || :NEW.salary || ', ');
  DBMS_OUTPUT.PUT_LINE('Difference: ' || sal_diff);
END;$q$),
(69, $q$DECLARE
  CURSOR c1 IS SELECT last_name, job_id FROM employees WHERE job_id LIKE '%CLERK%' ORDER BY last_name;
BEGIN
  FOR item IN c1 LOOP
    DBMS_OUTPUT.PUT_LINE('Name = ' || item.last_name || ', Job = ' || item.job_id);
  END LOOP;
END;$q$),
(70, $q$DECLARE
  v_sal employees.salary%TYPE;
BEGIN
  SELECT salary INTO v_sal FROM employees WHERE employee_id = 999;
EXCEPTION
  WHEN NO_DATA_FOUND THEN
    DBMS_OUTPUT.PUT_LINE('No such employee');
END;$q$),
(71, $q$BEGIN
  FOR item IN (SELECT last_name, job_id FROM employees WHERE job_id LIKE '%CLERK%' AND manager_id > 120 ORDER BY last_name)
  LOOP
    DBMS_OUTPUT.PUT_LINE('Name = ' || item.last_name || ', Job = ' || item.job_id);
  END LOOP;
END;$q$),
(72, $q$CREATE OR REPLACE PACKAGE emp_mgmt AS
   FUNCTION hire (last_name VARCHAR2, job_id VARCHAR2) RETURN NUMBER;
END emp_mgmt;$q$),
(73, $q$SELECT salary FROM employees WHERE employee_id = 101 FOR UPDATE NOWAIT$q$),
(74, $q$UPDATE employees SET salary = salary * 1.1 WHERE hire_date < ADD_MONTHS(SYSDATE, -240)$q$);

CREATE FUNCTION pg_temp.attempt(stmt text, keep bool) RETURNS text LANGUAGE plpgsql AS $$
BEGIN
    BEGIN
        EXECUTE stmt;
        IF NOT keep THEN
            RAISE EXCEPTION USING ERRCODE = 'ZK000';
        END IF;
    EXCEPTION
        WHEN SQLSTATE 'ZK000' THEN NULL;
        WHEN OTHERS THEN
            RETURN SQLSTATE;
    END;
    PERFORM set_config('search_path', 'translate_corpus, oracle', false), set_config('timezone', 'UTC', false);
    RETURN 'ok';
END $$;
CREATE TABLE runs AS
    -- (why a statement fails as written depends on the major: only whether it runs is shown)
    SELECT id, CASE pg_temp.attempt(stmt, false) WHEN 'ok' THEN 'ok' ELSE 'fails' END AS as_written,
           pg_temp.attempt(oracle.translate_sql(stmt), true) AS translated,
           (SELECT string_agg(r.construct || ': ' || r.action, '; ')
              FROM oracle.translate_sql_report(stmt) r WHERE r.action NOT LIKE 'rewritten%'
               AND r.action NOT LIKE 'dropped%' AND r.action NOT LIKE 'kept%' AND r.action NOT LIKE 'named%'
               AND r.action NOT LIKE 'FROM added' AND r.action NOT LIKE 'the parentheses%'
               AND r.action NOT LIKE 'constraint name%') AS left_as_written
    FROM (SELECT * FROM corpus ORDER BY id) c;
SELECT * FROM runs ORDER BY id;

-- The measure: statements that run as written, and after translation.
SELECT count(*) AS statements,
       count(*) FILTER (WHERE as_written = 'ok') AS run_as_written,
       count(*) FILTER (WHERE translated = 'ok') AS run_translated,
       count(*) FILTER (WHERE translated <> 'ok' AND left_as_written IS NULL) AS failed_without_report
FROM runs;
-- Translating twice changes nothing.
SELECT count(*) AS changed_again FROM corpus
WHERE oracle.translate_sql(oracle.translate_sql(stmt)) <> oracle.translate_sql(stmt);

RESET search_path;
DROP SCHEMA translate_corpus CASCADE;
