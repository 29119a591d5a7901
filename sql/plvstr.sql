-- plvstr
-- Oracle-style substr and instr, PLVstr and PLVchr: strings counted in characters of the
-- database encoding.
CREATE SCHEMA plvstr;
COMMENT ON SCHEMA plvstr IS 'PLVstr: string utilities counted in characters';
GRANT USAGE ON SCHEMA plvstr TO PUBLIC;
CREATE SCHEMA plvchr;
COMMENT ON SCHEMA plvchr IS 'PLVchr: single-character functions';
GRANT USAGE ON SCHEMA plvchr TO PUBLIC;

CREATE FUNCTION oracle.substr(str text, start int4) RETURNS text
AS 'MODULE_PATHNAME', 'oracle_substr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.substr(text, int4) IS 'Oracle SUBSTR: the rest of a string from a character position (negative: from the end)';
CREATE FUNCTION oracle.substr(str text, start int4, len int4) RETURNS text
AS 'MODULE_PATHNAME', 'oracle_substr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.substr(text, int4, int4) IS 'Oracle SUBSTR: len characters of a string from a position (negative: from the end)';
CREATE FUNCTION oracle.instr(str text, patt text) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(text, text) IS 'Oracle INSTR: character position of the first occurrence of a pattern, 0 if none';
CREATE FUNCTION oracle.instr(str text, patt text, start int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(text, text, int4) IS 'Oracle INSTR: character position of a pattern searched from start (negative: backwards from the end)';
CREATE FUNCTION oracle.instr(str text, patt text, start int4, nth int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.instr(text, text, int4, int4) IS 'Oracle INSTR: character position of the nth occurrence of a pattern searched from start';

CREATE FUNCTION plvstr.substr(str text, start int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_substr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.substr(text, int4) IS 'the rest of a string from a character position (negative: from the end)';
CREATE FUNCTION plvstr.substr(str text, start int4, len int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_substr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.substr(text, int4, int4) IS 'len characters of a string from a position (negative: from the end)';
CREATE FUNCTION plvstr.instr(str text, patt text) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr2' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(text, text) IS 'character position of the first occurrence of a pattern, 0 if none';
CREATE FUNCTION plvstr.instr(str text, patt text, start int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr3' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(text, text, int4) IS 'character position of a pattern searched from start (negative: backwards from the end)';
CREATE FUNCTION plvstr.instr(str text, patt text, start int4, nth int4) RETURNS int4
AS 'MODULE_PATHNAME', 'plvstr_instr4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.instr(text, text, int4, int4) IS 'character position of the nth occurrence of a pattern searched from start';

CREATE FUNCTION plvstr.normalize(str text) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_normalize' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.normalize(text) IS 'replaces runs of white space by one space and trims the ends';
CREATE FUNCTION plvstr.is_prefix(str text, prefix text, cs bool DEFAULT true) RETURNS bool
AS 'MODULE_PATHNAME', 'plvstr_is_prefix_text' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(text, text, bool) IS 'true when a string starts with a prefix, case-sensitively unless cs is false';
CREATE FUNCTION plvstr.is_prefix(str int4, prefix int4) RETURNS bool
AS 'MODULE_PATHNAME', 'plvstr_is_prefix_int' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(int4, int4) IS 'true when the decimal digits of a number start with those of another';
CREATE FUNCTION plvstr.is_prefix(str int8, prefix int8) RETURNS bool
AS 'MODULE_PATHNAME', 'plvstr_is_prefix_int64' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.is_prefix(int8, int8) IS 'true when the decimal digits of a number start with those of another';
CREATE FUNCTION plvstr.rvrs(str text, start int4 DEFAULT NULL, "end" int4 DEFAULT NULL)
RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_rvrs' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rvrs(text, int4, int4) IS 'reverses a string, or the part of it from start to end';
CREATE FUNCTION plvstr.lpart(str text, div text, start int4 DEFAULT 1, nth int4 DEFAULT 1,
    all_if_notfound bool DEFAULT false) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_lpart' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.lpart(text, text, int4, int4, bool) IS 'the part of a string before the nth occurrence of a delimiter';
CREATE FUNCTION plvstr.rpart(str text, div text, start int4 DEFAULT 1, nth int4 DEFAULT 1,
    all_if_notfound bool DEFAULT false) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_rpart' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rpart(text, text, int4, int4, bool) IS 'the part of a string after the nth occurrence of a delimiter';
CREATE FUNCTION plvstr.lstrip(str text, substr text, num int4 DEFAULT 1) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_lstrip' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.lstrip(text, text, int4) IS 'removes up to num leading repetitions of a substring';
CREATE FUNCTION plvstr.rstrip(str text, substr text, num int4 DEFAULT 1) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_rstrip' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.rstrip(text, text, int4) IS 'removes up to num trailing repetitions of a substring';
CREATE FUNCTION plvstr.left(str text, n int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_left' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.left(text, int4) IS 'the first n characters of a string (negative: all but the last)';
CREATE FUNCTION plvstr.right(str text, n int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_right' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.right(text, int4) IS 'the last n characters of a string (negative: all but the first)';
CREATE FUNCTION plvstr.swap(str text, replace text, start int4 DEFAULT 1,
    oldlen int4 DEFAULT NULL) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_swap' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.swap(text, text, int4, int4) IS 'replaces oldlen characters from start with another string';
CREATE FUNCTION plvstr.betwn(str text, start int4, "end" int4, inclusive bool DEFAULT true)
RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_betwn_i' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.betwn(text, int4, int4, bool) IS 'the characters between two positions, inclusive or not';
CREATE FUNCTION plvstr.betwn(str text, start text, "end" text DEFAULT NULL,
    startnth int4 DEFAULT 1, endnth int4 DEFAULT 1, inclusive bool DEFAULT true,
    gotoend bool DEFAULT false) RETURNS text
AS 'MODULE_PATHNAME', 'plvstr_betwn_c' LANGUAGE C IMMUTABLE PARALLEL SAFE;
COMMENT ON FUNCTION plvstr.betwn(text, text, text, int4, int4, bool, bool) IS 'the text between the nth occurrences of two delimiters';

CREATE FUNCTION plvchr.nth(str text, n int4) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_nth' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.nth(text, int4) IS 'the nth character of a string';
CREATE FUNCTION plvchr.first(str text) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_first' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.first(text) IS 'the first character of a string';
CREATE FUNCTION plvchr.last(str text) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_last' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.last(text) IS 'the last character of a string';
CREATE FUNCTION plvchr.char_name(c text) RETURNS text
AS 'MODULE_PATHNAME', 'plvchr_char_name' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.char_name(text) IS 'the name of a control character (NL, CR, SP, ...), otherwise the first character itself';
CREATE FUNCTION plvchr.is_kind(c int4, kind int4) RETURNS bool
AS 'MODULE_PATHNAME', 'plvchr_is_kind_i' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.is_kind(int4, int4) IS 'true when a character code is of a kind: 1 blank, 2 digit, 3 quote, 4 other, 5 letter';
CREATE FUNCTION plvchr.is_kind(c text, kind int4) RETURNS bool
AS 'MODULE_PATHNAME', 'plvchr_is_kind_a' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION plvchr.is_kind(text, int4) IS 'true when a string''s first character is of a kind: 1 blank, 2 digit, 3 quote, 4 other, 5 letter';

-- Kind codes: 1 blank, 2 digit, 3 quote, 4 other, 5 letter.
CREATE FUNCTION plvchr.is_blank(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 1) $$;
COMMENT ON FUNCTION plvchr.is_blank(int4) IS 'true when a character code is a blank';
CREATE FUNCTION plvchr.is_blank(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 1) $$;
COMMENT ON FUNCTION plvchr.is_blank(text) IS 'true when a string''s first character is a blank';
CREATE FUNCTION plvchr.is_digit(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 2) $$;
COMMENT ON FUNCTION plvchr.is_digit(int4) IS 'true when a character code is a digit';
CREATE FUNCTION plvchr.is_digit(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 2) $$;
COMMENT ON FUNCTION plvchr.is_digit(text) IS 'true when a string''s first character is a digit';
CREATE FUNCTION plvchr.is_quote(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 3) $$;
COMMENT ON FUNCTION plvchr.is_quote(int4) IS 'true when a character code is a single quote';
CREATE FUNCTION plvchr.is_quote(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 3) $$;
COMMENT ON FUNCTION plvchr.is_quote(text) IS 'true when a string''s first character is a single quote';
CREATE FUNCTION plvchr.is_other(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 4) $$;
COMMENT ON FUNCTION plvchr.is_other(int4) IS 'true when a character code is a space or ASCII punctuation';
CREATE FUNCTION plvchr.is_other(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 4) $$;
COMMENT ON FUNCTION plvchr.is_other(text) IS 'true when a string''s first character is a space or ASCII punctuation';
CREATE FUNCTION plvchr.is_letter(c int4) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 5) $$;
COMMENT ON FUNCTION plvchr.is_letter(int4) IS 'true when a character code is a letter';
CREATE FUNCTION plvchr.is_letter(c text) RETURNS bool
LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE AS $$ SELECT plvchr.is_kind($1, 5) $$;
COMMENT ON FUNCTION plvchr.is_letter(text) IS 'true when a string''s first character is a letter';

-- Byte-counted forms: lengthb, instrb and substrb count bytes of the database encoding.
CREATE FUNCTION oracle.lengthb(str text) RETURNS int4
AS 'textoctetlen' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.instrb(str text, patt text) RETURNS int4
AS 'MODULE_PATHNAME', 'oracle_instrb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.instrb(str text, patt text, start int4) RETURNS int4
AS 'MODULE_PATHNAME', 'oracle_instrb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.instrb(str text, patt text, start int4, nth int4) RETURNS int4
AS 'MODULE_PATHNAME', 'oracle_instrb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.substrb(str text, start int4) RETURNS text
AS 'MODULE_PATHNAME', 'oracle_substrb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.substrb(str text, start int4, len int4) RETURNS text
AS 'MODULE_PATHNAME', 'oracle_substrb' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.lengthb(text) IS 'length in bytes';
COMMENT ON FUNCTION oracle.instrb(text, text) IS 'byte position of the first occurrence of patt, 0 when none';
COMMENT ON FUNCTION oracle.instrb(text, text, int4) IS 'byte position of patt searched from byte start (backward from the end when start <= 0)';
COMMENT ON FUNCTION oracle.instrb(text, text, int4, int4) IS 'byte position of the nth occurrence of patt searched from byte start';
COMMENT ON FUNCTION oracle.substrb(text, int4) IS 'bytes from byte start to the end; characters cut become spaces';
COMMENT ON FUNCTION oracle.substrb(text, int4, int4) IS 'len bytes from byte start; characters cut become spaces';

-- Oracle NUMBER positions and lengths (2.7) count by their integer part.  The numeric forms
-- keep numeric arguments exact; the float8 forms are what smallint arguments and untyped
-- literals resolve to (float8 being the preferred number type), so that no call between the
-- int4 and numeric forms is left ambiguous.  Both truncate and call the int4 form.
CREATE FUNCTION zarvik_internal.oracle_position(numeric) RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_position_numeric' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oracle_position(float8) RETURNS int4
AS 'MODULE_PATHNAME', 'zarvik_position_float8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['numeric', 'float8'] LOOP
        EXECUTE format($f$
            CREATE FUNCTION oracle.substr(str text, start %1$s) RETURNS text
            AS 'SELECT oracle.substr($1, zarvik_internal.oracle_position($2))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.substr(str text, start %1$s, len %1$s) RETURNS text
            AS 'SELECT oracle.substr($1, zarvik_internal.oracle_position($2), zarvik_internal.oracle_position($3))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.instr(str text, patt text, start %1$s) RETURNS int4
            AS 'SELECT oracle.instr($1, $2, zarvik_internal.oracle_position($3))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.instr(str text, patt text, start %1$s, nth %1$s) RETURNS int4
            AS 'SELECT oracle.instr($1, $2, zarvik_internal.oracle_position($3), zarvik_internal.oracle_position($4))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.substrb(str text, start %1$s) RETURNS text
            AS 'SELECT oracle.substrb($1, zarvik_internal.oracle_position($2))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.substrb(str text, start %1$s, len %1$s) RETURNS text
            AS 'SELECT oracle.substrb($1, zarvik_internal.oracle_position($2), zarvik_internal.oracle_position($3))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.instrb(str text, patt text, start %1$s) RETURNS int4
            AS 'SELECT oracle.instrb($1, $2, zarvik_internal.oracle_position($3))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.instrb(str text, patt text, start %1$s, nth %1$s) RETURNS int4
            AS 'SELECT oracle.instrb($1, $2, zarvik_internal.oracle_position($3), zarvik_internal.oracle_position($4))'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION oracle.substr(text, %1$s) IS 'substr with the integer part of start';
            COMMENT ON FUNCTION oracle.substr(text, %1$s, %1$s) IS 'substr with the integer parts of start and len';
            COMMENT ON FUNCTION oracle.instr(text, text, %1$s) IS 'instr with the integer part of start';
            COMMENT ON FUNCTION oracle.instr(text, text, %1$s, %1$s) IS 'instr with the integer parts of start and nth';
            COMMENT ON FUNCTION oracle.substrb(text, %1$s) IS 'substrb with the integer part of start';
            COMMENT ON FUNCTION oracle.substrb(text, %1$s, %1$s) IS 'substrb with the integer parts of start and len';
            COMMENT ON FUNCTION oracle.instrb(text, text, %1$s) IS 'instrb with the integer part of start';
            COMMENT ON FUNCTION oracle.instrb(text, text, %1$s, %1$s) IS 'instrb with the integer parts of start and nth';
        $f$, t);
    END LOOP;
END $$;
