-- zarvik upgrade from 1.0 to 1.1: every change to the SQL surface since 1.0.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.1'" to load this file. \quit

-- Support functions behind operators, casts, types, aggregates and triggers.
CREATE SCHEMA zarvik_internal;
GRANT USAGE ON SCHEMA zarvik_internal TO PUBLIC;

-- Oracle DATE with a time of day (oracle.oradate), the date functions on timestamps and
-- oradate, DUAL, and the small functions porters miss (systimestamp, sys_guid, bitand, nanvl,
-- remainder, lengthb/instrb/substrb, NUMBER positions for substr/instr/lpad/rpad,
-- raise_application_error).

-- The date functions on timestamps keep the time of day and return a timestamp.
CREATE FUNCTION oracle.add_months(day timestamp, value int4) RETURNS timestamp
AS 'MODULE_PATHNAME', 'add_months_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value timestamp) RETURNS timestamp
AS 'MODULE_PATHNAME', 'last_day_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value timestamp, weekday text) RETURNS timestamp
AS 'MODULE_PATHNAME', 'next_day_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value timestamp, weekday int4) RETURNS timestamp
AS 'MODULE_PATHNAME', 'next_day_timestamp_by_index' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 timestamp, date2 timestamp) RETURNS numeric
AS 'MODULE_PATHNAME', 'months_between_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(timestamp, int4) IS 'timestamp some months later, same time of day; a month end stays a month end';
COMMENT ON FUNCTION oracle.last_day(timestamp) IS 'last day of the month, same time of day';
COMMENT ON FUNCTION oracle.next_day(timestamp, text) IS 'first later day on the named weekday, same time of day';
COMMENT ON FUNCTION oracle.next_day(timestamp, int4) IS 'first later day on weekday 1 (Sunday) to 7, same time of day';
COMMENT ON FUNCTION oracle.months_between(timestamp, timestamp) IS 'months from date2 to date1, fractions in 31-day months';

-- With the timestamp and oradate forms beside the date ones, an untyped literal such as
-- add_months('2024-01-31', 1) would no longer resolve to the date form; these text forms catch
-- it (and text, varchar and varchar2 values) and behave exactly as the date forms.  Reading
-- the text as a date follows DateStyle.
CREATE FUNCTION oracle.add_months(day text, value int4) RETURNS date
AS $$ SELECT oracle.add_months($1::date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value text) RETURNS date
AS $$ SELECT oracle.last_day($1::date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value text, weekday text) RETURNS date
AS $$ SELECT oracle.next_day($1::date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value text, weekday int4) RETURNS date
AS $$ SELECT oracle.next_day($1::date, $2) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 text, date2 text) RETURNS numeric
AS $$ SELECT oracle.months_between($1::date, $2::date) $$ LANGUAGE SQL STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(text, int4) IS 'add_months of the text read as a date';
COMMENT ON FUNCTION oracle.last_day(text) IS 'last_day of the text read as a date';
COMMENT ON FUNCTION oracle.next_day(text, text) IS 'next_day of the text read as a date';
COMMENT ON FUNCTION oracle.next_day(text, int4) IS 'next_day of the text read as a date';
COMMENT ON FUNCTION oracle.months_between(text, text) IS 'months_between of the texts read as dates';

-- oracle.oradate: Oracle's DATE, a date and a time of day to the second.  Stored as a
-- timestamp without fractional seconds, so it casts to timestamp for nothing and compares,
-- hashes and sends as timestamp does.  Text input and output follow zarvik.nls_date_format.
CREATE TYPE oracle.oradate;

CREATE FUNCTION zarvik_internal.oradate_in(cstring) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_in' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_out(oracle.oradate) RETURNS cstring
AS 'MODULE_PATHNAME', 'oradate_out' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_recv(internal) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_recv' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_send(oracle.oradate) RETURNS bytea
AS 'timestamp_send' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE TYPE oracle.oradate (
    INPUT = zarvik_internal.oradate_in,
    OUTPUT = zarvik_internal.oradate_out,
    RECEIVE = zarvik_internal.oradate_recv,
    SEND = zarvik_internal.oradate_send,
    LIKE = timestamp,
    CATEGORY = 'D',
    PREFERRED = false
);
COMMENT ON TYPE oracle.oradate IS 'Oracle DATE: date and time of day to the second';

-- Casts: to timestamp and timestamptz implicitly, from date implicitly (midnight); to date
-- (dropping the time) and from timestamp and timestamptz (dropping fractional seconds) on
-- assignment.
CREATE FUNCTION zarvik_internal.oradate_timestamptz(oracle.oradate) RETURNS timestamptz
AS 'timestamp_timestamptz' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_date(oracle.oradate) RETURNS date
AS 'timestamp_date' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate(date) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_from_date' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate(timestamp) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_from_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate(timestamptz) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_from_timestamptz' LANGUAGE C STABLE STRICT PARALLEL SAFE;

CREATE CAST (oracle.oradate AS timestamp) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (oracle.oradate AS timestamptz)
    WITH FUNCTION zarvik_internal.oradate_timestamptz(oracle.oradate) AS IMPLICIT;
CREATE CAST (oracle.oradate AS date)
    WITH FUNCTION zarvik_internal.oradate_date(oracle.oradate) AS ASSIGNMENT;
CREATE CAST (date AS oracle.oradate)
    WITH FUNCTION zarvik_internal.oradate(date) AS IMPLICIT;
CREATE CAST (timestamp AS oracle.oradate)
    WITH FUNCTION zarvik_internal.oradate(timestamp) AS ASSIGNMENT;
CREATE CAST (timestamptz AS oracle.oradate)
    WITH FUNCTION zarvik_internal.oradate(timestamptz) AS ASSIGNMENT;

-- Day arithmetic: a number of days (fractions are hours, minutes and seconds, rounded to the
-- second) added or taken away, and the difference of two values in days.
CREATE FUNCTION zarvik_internal.oradate_pl_days(oracle.oradate, numeric) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_pl_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.days_pl_oradate(numeric, oracle.oradate) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'days_pl_oradate' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_mi_days(oracle.oradate, numeric) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_mi_days' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_mi(oracle.oradate, oracle.oradate) RETURNS numeric
AS 'MODULE_PATHNAME', 'oradate_mi' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR oracle.+ (
    LEFTARG = oracle.oradate, RIGHTARG = numeric, FUNCTION = zarvik_internal.oradate_pl_days,
    COMMUTATOR = OPERATOR(oracle.+));
CREATE OPERATOR oracle.+ (
    LEFTARG = numeric, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.days_pl_oradate,
    COMMUTATOR = OPERATOR(oracle.+));
CREATE OPERATOR oracle.- (
    LEFTARG = oracle.oradate, RIGHTARG = numeric, FUNCTION = zarvik_internal.oradate_mi_days);
CREATE OPERATOR oracle.- (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_mi);
COMMENT ON OPERATOR oracle.+ (oracle.oradate, numeric) IS 'date plus a number of days';
COMMENT ON OPERATOR oracle.+ (numeric, oracle.oradate) IS 'a number of days plus a date';
COMMENT ON OPERATOR oracle.- (oracle.oradate, numeric) IS 'date minus a number of days';
COMMENT ON OPERATOR oracle.- (oracle.oradate, oracle.oradate) IS 'difference of two dates in days';

-- Without these, an interval would move an oradate through timestamptz, the preferred type
-- its implicit casts reach, and the result would depend on the session's zone.
CREATE FUNCTION zarvik_internal.oradate_pl_interval(oracle.oradate, interval) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_pl_interval' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_mi_interval(oracle.oradate, interval) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_mi_interval' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE OPERATOR oracle.+ (
    LEFTARG = oracle.oradate, RIGHTARG = interval, FUNCTION = zarvik_internal.oradate_pl_interval);
CREATE OPERATOR oracle.- (
    LEFTARG = oracle.oradate, RIGHTARG = interval, FUNCTION = zarvik_internal.oradate_mi_interval);
COMMENT ON OPERATOR oracle.+ (oracle.oradate, interval) IS 'date plus an interval';
COMMENT ON OPERATOR oracle.- (oracle.oradate, interval) IS 'date minus an interval';

-- TO_CHAR(date, format) as Oracle has it: the local fields, whatever the session's zone.
CREATE FUNCTION oracle.to_char(value oracle.oradate, fmt text) RETURNS text
AS 'timestamp_to_char' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate, text) IS 'date as text in a format';

-- Comparison: exactly timestamp's.
CREATE FUNCTION zarvik_internal.oradate_eq(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_eq' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_ne(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_ne' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_lt(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_lt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_le(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_le' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_gt(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_gt' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_ge(oracle.oradate, oracle.oradate) RETURNS bool
AS 'timestamp_ge' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_cmp(oracle.oradate, oracle.oradate) RETURNS int4
AS 'timestamp_cmp' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION zarvik_internal.oradate_sortsupport(internal) RETURNS void
AS 'timestamp_sortsupport' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_hash(oracle.oradate) RETURNS int4
AS 'timestamp_hash' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_hash_extended(oracle.oradate, int8) RETURNS int8
AS 'timestamp_hash_extended' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR oracle.= (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_eq,
    COMMUTATOR = OPERATOR(oracle.=), NEGATOR = OPERATOR(oracle.<>),
    RESTRICT = eqsel, JOIN = eqjoinsel, HASHES, MERGES);
CREATE OPERATOR oracle.<> (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_ne,
    COMMUTATOR = OPERATOR(oracle.<>), NEGATOR = OPERATOR(oracle.=),
    RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR oracle.< (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_lt,
    COMMUTATOR = OPERATOR(oracle.>), NEGATOR = OPERATOR(oracle.>=),
    RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR oracle.<= (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_le,
    COMMUTATOR = OPERATOR(oracle.>=), NEGATOR = OPERATOR(oracle.>),
    RESTRICT = scalarlesel, JOIN = scalarlejoinsel);
CREATE OPERATOR oracle.> (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_gt,
    COMMUTATOR = OPERATOR(oracle.<), NEGATOR = OPERATOR(oracle.<=),
    RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR oracle.>= (
    LEFTARG = oracle.oradate, RIGHTARG = oracle.oradate, FUNCTION = zarvik_internal.oradate_ge,
    COMMUTATOR = OPERATOR(oracle.<=), NEGATOR = OPERATOR(oracle.<),
    RESTRICT = scalargesel, JOIN = scalargejoinsel);
COMMENT ON OPERATOR oracle.= (oracle.oradate, oracle.oradate) IS 'equal';
COMMENT ON OPERATOR oracle.<> (oracle.oradate, oracle.oradate) IS 'not equal';
COMMENT ON OPERATOR oracle.< (oracle.oradate, oracle.oradate) IS 'less than';
COMMENT ON OPERATOR oracle.<= (oracle.oradate, oracle.oradate) IS 'less than or equal';
COMMENT ON OPERATOR oracle.> (oracle.oradate, oracle.oradate) IS 'greater than';
COMMENT ON OPERATOR oracle.>= (oracle.oradate, oracle.oradate) IS 'greater than or equal';

CREATE OPERATOR CLASS oracle.oradate_ops DEFAULT FOR TYPE oracle.oradate USING btree AS
    OPERATOR 1 oracle.<, OPERATOR 2 oracle.<=, OPERATOR 3 oracle.=, OPERATOR 4 oracle.>=,
    OPERATOR 5 oracle.>,
    FUNCTION 1 zarvik_internal.oradate_cmp(oracle.oradate, oracle.oradate),
    FUNCTION 2 zarvik_internal.oradate_sortsupport(internal);
CREATE OPERATOR CLASS oracle.oradate_ops DEFAULT FOR TYPE oracle.oradate USING hash AS
    OPERATOR 1 oracle.=,
    FUNCTION 1 zarvik_internal.oradate_hash(oracle.oradate),
    FUNCTION 2 zarvik_internal.oradate_hash_extended(oracle.oradate, int8);
-- Equal values are equal bytes, so btree indexes may deduplicate them.
ALTER OPERATOR FAMILY oracle.oradate_ops USING btree
    ADD FUNCTION 4 (oracle.oradate) btequalimage(oid);

-- Comparison with timestamp and date, in the same operator families, so that an index on an
-- oradate column serves "d >= date '2024-01-01'" and "d > sysdate()", and oradate columns
-- hash-join timestamp ones.  The families do not take in the server's own timestamp and date
-- operators: those would change how the planner groups equalities of plain timestamps and
-- dates.  Without them the cross-type equalities cannot merge (a merge would sort the other
-- side by this family), so they are not marked MERGES.
DO $$
DECLARE
    ops text[] := ARRAY['lt', 'le', 'eq', 'ne', 'ge', 'gt'];
    syms text[] := ARRAY['<', '<=', '=', '<>', '>=', '>'];
    commutes int[] := ARRAY[6, 5, 3, 4, 2, 1];
    negates int[] := ARRAY[5, 6, 4, 3, 1, 2];
    sel text[] := ARRAY['scalarltsel', 'scalarlesel', 'eqsel', 'neqsel', 'scalargesel', 'scalargtsel'];
    joinsel text[] := ARRAY['scalarltjoinsel', 'scalarlejoinsel', 'eqjoinsel', 'neqjoinsel',
                            'scalargejoinsel', 'scalargtjoinsel'];
    -- left type, right type, name stem, the server function stem
    pairs text[] := ARRAY[
        ['oracle.oradate', 'timestamp', 'oradate_%s_timestamp', 'timestamp_%s'],
        ['timestamp', 'oracle.oradate', 'timestamp_%s_oradate', 'timestamp_%s'],
        ['oracle.oradate', 'date', 'oradate_%s_date', 'timestamp_%s_date'],
        ['date', 'oracle.oradate', 'date_%s_oradate', 'date_%s_timestamp']];
    cmps text[] := ARRAY['timestamp_cmp', 'timestamp_cmp', 'timestamp_cmp_date', 'date_cmp_timestamp'];
    strategy int[] := ARRAY[1, 2, 3, 0, 4, 5];
    p int;
    i int;
    extra text;
BEGIN
    FOR p IN 1..4 LOOP
        FOR i IN 1..6 LOOP
            EXECUTE format('CREATE FUNCTION zarvik_internal.%s(%s, %s) RETURNS bool
                AS %L LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF',
                format(pairs[p][3], ops[i]), pairs[p][1], pairs[p][2], format(pairs[p][4], ops[i]));
            extra := CASE WHEN ops[i] = 'eq' AND p <= 2 THEN ', HASHES' ELSE '' END;
            EXECUTE format('CREATE OPERATOR oracle.%s (LEFTARG = %s, RIGHTARG = %s,
                FUNCTION = zarvik_internal.%s, COMMUTATOR = OPERATOR(oracle.%s),
                NEGATOR = OPERATOR(oracle.%s), RESTRICT = %s, JOIN = %s%s)',
                syms[i], pairs[p][1], pairs[p][2], format(pairs[p][3], ops[i]),
                syms[commutes[i]], syms[negates[i]], sel[i], joinsel[i], extra);
            EXECUTE format('COMMENT ON OPERATOR oracle.%s (%s, %s) IS %L',
                syms[i], pairs[p][1], pairs[p][2], 'compares a date with a ' ||
                CASE WHEN 'date' IN (pairs[p][1], pairs[p][2]) THEN 'date at midnight'
                     ELSE 'timestamp' END);
        END LOOP;
        EXECUTE format('CREATE FUNCTION zarvik_internal.%s(%s, %s) RETURNS int4
            AS %L LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF',
            format(pairs[p][3], 'cmp'), pairs[p][1], pairs[p][2], cmps[p]);
        FOR i IN 1..6 LOOP
            CONTINUE WHEN strategy[i] = 0;
            EXECUTE format('ALTER OPERATOR FAMILY oracle.oradate_ops USING btree
                ADD OPERATOR %s oracle.%s (%s, %s)', strategy[i], syms[i], pairs[p][1], pairs[p][2]);
        END LOOP;
        EXECUTE format('ALTER OPERATOR FAMILY oracle.oradate_ops USING btree
            ADD FUNCTION 1 (%1$s, %2$s) zarvik_internal.%3$s(%1$s, %2$s)',
            pairs[p][1], pairs[p][2], format(pairs[p][3], 'cmp'));
    END LOOP;
END $$;
ALTER OPERATOR FAMILY oracle.oradate_ops USING hash ADD
    OPERATOR 1 oracle.= (oracle.oradate, timestamp), OPERATOR 1 oracle.= (timestamp, oracle.oradate),
    FUNCTION 1 (timestamp) pg_catalog.timestamp_hash(timestamp),
    FUNCTION 2 (timestamp) pg_catalog.timestamp_hash_extended(timestamp, int8);

-- min and max of oradate values are oradate (without these, the server's timestamptz forms
-- would be chosen through the implicit cast).
CREATE FUNCTION zarvik_internal.oradate_smaller(oracle.oradate, oracle.oradate) RETURNS oracle.oradate
AS 'timestamp_smaller' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_larger(oracle.oradate, oracle.oradate) RETURNS oracle.oradate
AS 'timestamp_larger' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE AGGREGATE oracle.min(value oracle.oradate) (
    SFUNC = zarvik_internal.oradate_smaller, STYPE = oracle.oradate, SORTOP = OPERATOR(oracle.<),
    COMBINEFUNC = zarvik_internal.oradate_smaller, PARALLEL = SAFE);
CREATE AGGREGATE oracle.max(value oracle.oradate) (
    SFUNC = zarvik_internal.oradate_larger, STYPE = oracle.oradate, SORTOP = OPERATOR(oracle.>),
    COMBINEFUNC = zarvik_internal.oradate_larger, PARALLEL = SAFE);
COMMENT ON AGGREGATE oracle.min(oracle.oradate) IS 'earliest date';
COMMENT ON AGGREGATE oracle.max(oracle.oradate) IS 'latest date';

-- The date functions on oradate keep the time of day and return an oradate; the C functions
-- are the timestamp ones.
CREATE FUNCTION oracle.add_months(day oracle.oradate, value int4) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'add_months_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.last_day(value oracle.oradate) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'last_day_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value oracle.oradate, weekday text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'next_day_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.next_day(value oracle.oradate, weekday int4) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'next_day_timestamp_by_index' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.months_between(date1 oracle.oradate, date2 oracle.oradate) RETURNS numeric
AS 'MODULE_PATHNAME', 'months_between_timestamp' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.trunc(value oracle.oradate, fmt text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'ora_timestamp_trunc' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value oracle.oradate, fmt text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'ora_timestamp_round' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.trunc(value oracle.oradate) RETURNS oracle.oradate
AS $$ SELECT oracle.trunc($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.round(value oracle.oradate) RETURNS oracle.oradate
AS $$ SELECT oracle.round($1, 'DDD') $$ LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.add_months(oracle.oradate, int4) IS 'date some months later, same time of day; a month end stays a month end';
COMMENT ON FUNCTION oracle.last_day(oracle.oradate) IS 'last day of the month, same time of day';
COMMENT ON FUNCTION oracle.next_day(oracle.oradate, text) IS 'first later date on the named weekday, same time of day';
COMMENT ON FUNCTION oracle.next_day(oracle.oradate, int4) IS 'first later date on weekday 1 (Sunday) to 7, same time of day';
COMMENT ON FUNCTION oracle.months_between(oracle.oradate, oracle.oradate) IS 'months from date2 to date1, fractions in 31-day months';
COMMENT ON FUNCTION oracle.trunc(oracle.oradate, text) IS 'date truncated to the unit of an Oracle format';
COMMENT ON FUNCTION oracle.round(oracle.oradate, text) IS 'date rounded to the unit of an Oracle format';
COMMENT ON FUNCTION oracle.trunc(oracle.oradate) IS 'date truncated to midnight';
COMMENT ON FUNCTION oracle.round(oracle.oradate) IS 'date rounded to the nearest midnight';

-- Oracle's one-row table.
CREATE VIEW oracle.dual AS SELECT 'X'::oracle.varchar2(1) AS dummy;
GRANT SELECT ON oracle.dual TO PUBLIC;
COMMENT ON VIEW oracle.dual IS 'one row, column dummy = ''X''';

CREATE FUNCTION oracle.systimestamp() RETURNS timestamptz
AS 'MODULE_PATHNAME', 'zarvik_systimestamp' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.systimestamp() IS 'start of the current statement';
CREATE FUNCTION oracle.sys_guid() RETURNS bytea
AS 'MODULE_PATHNAME', 'zarvik_sys_guid' LANGUAGE C VOLATILE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.sys_guid() IS '16 random bytes';

CREATE FUNCTION oracle.bitand(value1 numeric, value2 numeric) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_bitand' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.bitand(numeric, numeric) IS 'bitwise AND of the integer parts';
CREATE FUNCTION oracle.nanvl(value float8, substitute float8) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_nanvl_float8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.nanvl(value float4, substitute float4) RETURNS float4
AS 'MODULE_PATHNAME', 'zarvik_nanvl_float4' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.nanvl(float8, float8) IS 'substitute when value is NaN, else value';
COMMENT ON FUNCTION oracle.nanvl(float4, float4) IS 'substitute when value is NaN, else value';
CREATE FUNCTION oracle.remainder(dividend numeric, divisor numeric) RETURNS numeric
AS 'MODULE_PATHNAME', 'zarvik_remainder_numeric' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.remainder(dividend float8, divisor float8) RETURNS float8
AS 'MODULE_PATHNAME', 'zarvik_remainder_float8' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.remainder(numeric, numeric) IS 'dividend minus divisor times the nearest integer quotient (halves to even)';
COMMENT ON FUNCTION oracle.remainder(float8, float8) IS 'dividend minus divisor times the nearest integer quotient (halves to even)';

-- Not strict: a NULL error number is refused like any other outside the range.
CREATE FUNCTION oracle.raise_application_error(code int4, message text,
    keep_errors bool DEFAULT false) RETURNS void
AS 'MODULE_PATHNAME', 'zarvik_raise_application_error' LANGUAGE C VOLATILE PARALLEL SAFE;
COMMENT ON FUNCTION oracle.raise_application_error(int4, text, bool) IS 'raise P0001 with the message; the error number in the detail';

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

-- Oracle NUMBER widths count by their integer part, as for substr (see plvstr): numeric forms,
-- and float8 forms for smallint arguments and untyped literals.
DO $$
DECLARE
    t text;
BEGIN
    FOREACH t IN ARRAY ARRAY['numeric', 'float8'] LOOP
        EXECUTE format($f$
            CREATE FUNCTION oracle.lpad(str text, len %1$s, fill text) RETURNS text
            AS 'SELECT oracle.lpad($1, zarvik_internal.oracle_position($2), $3)'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.rpad(str text, len %1$s, fill text) RETURNS text
            AS 'SELECT oracle.rpad($1, zarvik_internal.oracle_position($2), $3)'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.lpad(str text, len %1$s) RETURNS text
            AS 'SELECT oracle.lpad($1, zarvik_internal.oracle_position($2), '' '')'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            CREATE FUNCTION oracle.rpad(str text, len %1$s) RETURNS text
            AS 'SELECT oracle.rpad($1, zarvik_internal.oracle_position($2), '' '')'
            LANGUAGE SQL IMMUTABLE STRICT PARALLEL SAFE;
            COMMENT ON FUNCTION oracle.lpad(text, %1$s, text) IS 'lpad with the integer part of len';
            COMMENT ON FUNCTION oracle.rpad(text, %1$s, text) IS 'rpad with the integer part of len';
            COMMENT ON FUNCTION oracle.lpad(text, %1$s) IS 'lpad with spaces to the integer part of len';
            COMMENT ON FUNCTION oracle.rpad(text, %1$s) IS 'rpad with spaces to the integer part of len';
        $f$, t);
    END LOOP;
END $$;
