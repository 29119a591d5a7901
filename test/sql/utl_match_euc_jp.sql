-- UTL_MATCH in a multibyte encoding other than UTF8 (EUC_JP): characters count once.
\set regression_db :DBNAME
\set ECHO none
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zarvik_utl_match_euc_jp;
RESET client_min_messages;
\set ECHO all
CREATE DATABASE zarvik_utl_match_euc_jp ENCODING 'EUC_JP' LC_COLLATE 'C' LC_CTYPE 'C'
    TEMPLATE template0;
\c zarvik_utl_match_euc_jp
SET client_encoding = 'UTF8';
CREATE EXTENSION zarvik;

SELECT s1, s2, utl_match.edit_distance(s1, s2) AS distance, utl_match.edit_distance_similarity(s1, s2) AS ed,
       utl_match.jaro_winkler_similarity(s1, s2) AS jw
FROM (VALUES ('あい', '△'), ('東京都', '東京府'), ('丂a丂', 'a丂a'), ('Martha', 'Marhta')) v(s1, s2);

\c :regression_db
DROP DATABASE zarvik_utl_match_euc_jp;
