-- DBMS_OUTPUT: limits, reading back, discarding, and lines sent to the client.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- Disabled: writes are ignored, reads find nothing.
SELECT dbms_output.put_line('ignored');
SELECT * FROM dbms_output.get_line();

-- Out-of-range sizes are corrected with a warning; NULL means the largest, silently.
SELECT dbms_output.enable(1000);
SELECT dbms_output.disable();
SELECT dbms_output.enable(2000000);
SELECT dbms_output.disable();
SELECT dbms_output.enable(NULL);
SELECT dbms_output.disable();

-- With a limit of 2000: 2000 bytes fit with put, 1999 bytes plus the terminator with put_line.
SELECT dbms_output.enable(2000);
SELECT dbms_output.put(repeat('x', 2000));
SELECT length(line), status FROM dbms_output.get_line();
SELECT dbms_output.put_line(repeat('y', 1999));
SELECT length(line), status FROM dbms_output.get_line();
-- The text fits but its terminator does not: the text stays, unterminated, and the error is raised.
SELECT * FROM zk_error($$SELECT dbms_output.put_line(repeat('z', 2000))$$);
SELECT length(line), status FROM dbms_output.get_line();
SELECT * FROM dbms_output.get_line();
SELECT dbms_output.disable();

-- put, put, new_line make one line.
SELECT dbms_output.enable();
SELECT dbms_output.put('a'), dbms_output.put('b'), dbms_output.new_line();
SELECT * FROM dbms_output.get_line();
SELECT * FROM dbms_output.get_line();

-- The first write after a read discards the unread lines.
SELECT dbms_output.put_line('x'), dbms_output.put_line('y');
SELECT * FROM dbms_output.get_lines(1);
SELECT dbms_output.put_line('z');
SELECT * FROM dbms_output.get_lines(10);
SELECT * FROM dbms_output.get_lines(0);
SELECT dbms_output.put_line('kept');
SELECT * FROM dbms_output.get_lines(0);
SELECT * FROM dbms_output.get_lines(-1);
SELECT * FROM dbms_output.get_lines(5);

-- enable lowers the limit to just above the bytes in use, and never below them.
SELECT dbms_output.disable();
SELECT dbms_output.enable();
SELECT dbms_output.put(repeat('w', 3000));
SELECT dbms_output.enable(5000);
SELECT * FROM zk_error($$SELECT dbms_output.put(repeat('w', 2001))$$);
SELECT dbms_output.enable(2500);
SELECT * FROM zk_error($$SELECT dbms_output.put(repeat('w', 2001))$$);
SELECT length(line) FROM dbms_output.get_line();

-- The buffer is not transactional.
SELECT dbms_output.disable();
SELECT dbms_output.enable();
BEGIN;
SELECT dbms_output.put_line('survives rollback');
ROLLBACK;
SELECT * FROM dbms_output.get_line();

-- A reading function must be declared with a row result.
CREATE FUNCTION bad_get_line() RETURNS text
AS 'zarvik', 'dbms_output_get_line' LANGUAGE C;
SELECT * FROM zk_error('SELECT bad_get_line()');
DROP FUNCTION bad_get_line();

-- Server output: lines written while it was off travel with the first line sent after it.
SELECT dbms_output.disable();
SELECT dbms_output.put_line('one'), dbms_output.put_line('two');
SELECT dbms_output.serveroutput(true);
SELECT dbms_output.put_line('sent at once');
SELECT dbms_output.serveroutput(false);
SELECT dbms_output.put_line('one'), dbms_output.put_line('two');
SELECT dbms_output.serveroutput(true);
SELECT dbms_output.put_line('three');
SELECT * FROM dbms_output.get_line();
-- client_min_messages does not filter these lines.
SET client_min_messages = error;
DO $$ BEGIN PERFORM dbms_output.put('par'); PERFORM dbms_output.put_line('tial'); END $$;
RESET client_min_messages;
SELECT dbms_output.new_line();
SELECT dbms_output.serveroutput(false);
SELECT dbms_output.disable();
