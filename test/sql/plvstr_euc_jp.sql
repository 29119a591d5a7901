-- The string functions in a multibyte encoding other than UTF8 (EUC_JP, characters of one, two
-- and three bytes), where a byte sequence can match across two characters.
\set regression_db :DBNAME
\set ECHO none
SET client_min_messages = warning;
DROP DATABASE IF EXISTS zarvik_plvstr_euc_jp;
RESET client_min_messages;
\set ECHO all
CREATE DATABASE zarvik_plvstr_euc_jp ENCODING 'EUC_JP' LC_COLLATE 'C' LC_CTYPE 'C'
    TEMPLATE template0;
\c zarvik_plvstr_euc_jp
SET client_encoding = 'UTF8';
CREATE EXTENSION zarvik;
SELECT getdatabaseencoding(), octet_length('aあ丂') AS bytes;

-- The grids of the UTF8 suite, with characters of the same widths, give the same answers.
SELECT start, string_agg(coalesce(oracle.substr('aあ漢丂xカ', start, len), '-'), ' ' ORDER BY len)
FROM generate_series(-7, 7) start, generate_series(-1, 3) len GROUP BY start ORDER BY start;
SELECT n, string_agg(oracle.instr('カaカa丂カa', 'カa', st, n)::text, ' ' ORDER BY st) AS "start -8..8"
FROM generate_series(-8, 8) st, generate_series(1, 3) n GROUP BY n ORDER BY n;
SELECT oracle.instr('丂丂a丂', '丂', 1, 3), oracle.instr('丂丂a丂', '丂', -2, 1),
       oracle.instr('丂a', '', 2, 2), oracle.instr('丂a', '', 0, 1), oracle.instr('a丂', '丂丂', 1, 1);
-- 'あい' (a4a2 a4a4) holds the bytes of '△' (a2a4) across its two characters: no match.
SELECT oracle.instr('あい', '△') AS forward, oracle.instr('あい', '△', 0) AS backward,
       oracle.instr('あい△', '△') AS real_one;

-- Functions that walk characters.
SELECT plvstr.rvrs('aあ丂'), plvstr.rvrs('aあ丂', -1, -2), plvstr.normalize('  あ  丂 '),
       plvstr.left('aあ丂x', -1), plvstr.right('aあ丂x', 2), plvstr.swap('aあ丂x', 'い', 2),
       plvstr.betwn('aあ丂x', 2, 3), plvstr.lpart('あ・い・う', '・', 1, 2),
       plvstr.rpart('あ・い・う', '・', 1, 2), plvstr.betwn('「あ」', '「', '」', 1, 1, false);
-- '丂' (8f b0 a1) ends with the bytes of '亜' (b0 a1): rstrip cuts only whole characters.
SELECT plvstr.rstrip('x丂', '亜') AS kept, plvstr.rstrip('x亜亜', '亜', 5) AS stripped,
       plvstr.lstrip('丂丂x', '丂', 5) AS lstripped;
SELECT plvchr.nth('aあ丂', -1), plvchr.last('aあ丂'), plvchr.first('丂a'), plvchr.char_name('丂a'),
       plvchr.is_kind('あ', 5), plvchr.is_kind('あ', 1), plvstr.is_prefix('あいう', 'あい');

-- PLVsubst looks for the keyword at character starts only.
SELECT plvsubst.string('あ%s丂%s', ARRAY['い', 'x']) AS values,
       plvsubst.string('ああいう', ARRAY['1'], 'あい') AS multibyte_keyword,
       plvsubst.string('あい△', ARRAY['1'], '△') AS across_characters;

\c :regression_db
DROP DATABASE zarvik_plvstr_euc_jp;
