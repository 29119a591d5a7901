-- DBMS_PIPE between databases of different encodings: text items and pipe names are converted
-- into the receiving database's encoding, and bytes that are not valid there are refused.
SELECT current_database() AS regression_db \gset
CREATE DATABASE zk_pipe_ascii ENCODING 'SQL_ASCII' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;
CREATE DATABASE zk_pipe_latin1 ENCODING 'LATIN1' LC_COLLATE 'C' LC_CTYPE 'C' TEMPLATE template0;

-- From SQL_ASCII: a byte that is no UTF8 character, then UTF8 bytes, in one message.
\c zk_pipe_ascii
SET client_encoding = 'SQL_ASCII';
CREATE EXTENSION zarvik;
SELECT dbms_pipe.pack_message(E'caf\xe9'), dbms_pipe.pack_message(E'caf\xc3\xa9'),
       dbms_pipe.send_message('zk_enc_ascii', 0);

-- From LATIN1: text and a pipe name with a non-ASCII character.
\c zk_pipe_latin1
SET client_encoding = 'UTF8';
CREATE EXTENSION zarvik;
SELECT dbms_pipe.pack_message('café'), dbms_pipe.send_message('zk_enc_latin1_é', 0);

\c :regression_db
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all

-- The name arrives converted and can be used as it reads here.
SELECT name, items FROM dbms_pipe.db_pipes WHERE name LIKE 'zk_enc%' ORDER BY name;
SELECT dbms_pipe.receive_message('zk_enc_latin1_é', 0), dbms_pipe.unpack_message_text() AS t,
       octet_length(dbms_pipe.unpack_message_text()) IS NULL AS last;

-- The invalid byte is refused and stays where it is; reset_buffer drops it.
SELECT dbms_pipe.receive_message('zk_enc_ascii', 0);
SELECT * FROM zk_error('SELECT dbms_pipe.unpack_message_text()');
SELECT dbms_pipe.next_item_type();
SELECT dbms_pipe.reset_buffer();

-- Valid UTF8 bytes from SQL_ASCII arrive as they are.
\c zk_pipe_ascii
SELECT dbms_pipe.pack_message(E'caf\xc3\xa9'), dbms_pipe.send_message('zk_enc_ascii', 0);
\c :regression_db
SELECT dbms_pipe.receive_message('zk_enc_ascii', 0), dbms_pipe.unpack_message_text() AS t;

-- Into SQL_ASCII, text is taken as it comes.
SELECT dbms_pipe.pack_message('naïve'), dbms_pipe.send_message('zk_enc_utf8', 0);
\c zk_pipe_ascii
SET client_encoding = 'SQL_ASCII';
SELECT dbms_pipe.receive_message('zk_enc_utf8', 0), encode(convert_to(dbms_pipe.unpack_message_text(), 'SQL_ASCII'), 'hex') AS bytes;

-- The listing shows a name this database cannot show escaped (bytes outside printable ASCII as
-- \xNN, a backslash doubled) and goes on with the others, in every database.
SELECT dbms_pipe.create_pipe(E'zk_enc_list_\xff'), dbms_pipe.create_pipe(E'zk_enc_list_a\\\xfe');
\c :regression_db
SELECT dbms_pipe.create_pipe('zk_enc_list_€'), dbms_pipe.create_pipe('zk_enc_list_plain');
SELECT dbms_pipe.pack_message('5 €'), dbms_pipe.send_message('zk_enc_euro', 0);
SELECT name FROM dbms_pipe.db_pipes WHERE name LIKE 'zk_enc_list%' ORDER BY name COLLATE "C";
\c zk_pipe_latin1
SET client_encoding = 'UTF8';
\set ECHO none
\i :helpers
\set ECHO all
SELECT name FROM dbms_pipe.db_pipes WHERE name LIKE 'zk_enc_list%' ORDER BY name COLLATE "C";

-- A character LATIN1 has no equivalent for is refused like invalid bytes, and stays in place.
SELECT dbms_pipe.receive_message('zk_enc_euro', 0);
SELECT * FROM zk_error('SELECT dbms_pipe.unpack_message_text()');
SELECT dbms_pipe.next_item_type();
SELECT dbms_pipe.reset_buffer();

\c zk_pipe_ascii
SELECT dbms_pipe.remove_pipe(E'zk_enc_list_\xff'), dbms_pipe.remove_pipe(E'zk_enc_list_a\\\xfe');
\c :regression_db
SELECT dbms_pipe.remove_pipe('zk_enc_list_€'), dbms_pipe.remove_pipe('zk_enc_list_plain');
SELECT count(*) AS left_over FROM dbms_pipe.db_pipes WHERE name LIKE 'zk_enc%';
DROP DATABASE zk_pipe_ascii;
DROP DATABASE zk_pipe_latin1;
