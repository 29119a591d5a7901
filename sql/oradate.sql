-- oracle.oradate: Oracle's DATE, a date and a time of day to the second.  Stored as a
-- timestamp without fractional seconds, so it casts to timestamp for nothing and compares,
-- hashes and sends as timestamp does.  Its text is always the canonical YYYY-MM-DD HH24:MI:SS
-- (" BC" before year 1); input also reads zarvik.nls_date_format, and the casts to the
-- character types write it.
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

-- TO_CHAR(date [, format [, nlsparam]]) and TO_DATE(text, format [, nlsparam]) with an Oracle
-- datetime format model; without a format, in zarvik.nls_date_format (the canonical form when
-- it is unset).
CREATE FUNCTION oracle.to_char(value oracle.oradate, fmt text) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_char_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate, text) IS 'date as text in an Oracle datetime format model';
CREATE FUNCTION oracle.to_char(value oracle.oradate, fmt text, nlsparam text) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_char_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate, text, text) IS 'date as text in an Oracle datetime format model, with NLS parameters';
CREATE FUNCTION oracle.to_char(value oracle.oradate) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_char(oracle.oradate) IS 'date as text in zarvik.nls_date_format, or in the canonical form when it is unset';
CREATE FUNCTION oracle.to_date(str text, fmt text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_to_date_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION oracle.to_date(str text, fmt text, nlsparam text) RETURNS oracle.oradate
AS 'MODULE_PATHNAME', 'oradate_to_date_fmt' LANGUAGE C STABLE STRICT PARALLEL SAFE;
COMMENT ON FUNCTION oracle.to_date(text, text) IS 'text read as a date with an Oracle datetime format model';
COMMENT ON FUNCTION oracle.to_date(text, text, text) IS 'text read as a date with an Oracle datetime format model, with NLS parameters';

-- Oracle's implicit conversion of a date to character: the casts to text, varchar and
-- varchar2 (explicit and on assignment) write zarvik.nls_date_format when it is set.  The
-- type's own text (COPY, dumps, replication) stays canonical.
CREATE FUNCTION zarvik_internal.oradate_text(oracle.oradate) RETURNS text
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_varchar(oracle.oradate) RETURNS varchar
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION zarvik_internal.oradate_varchar2(oracle.oradate) RETURNS oracle.varchar2
AS 'MODULE_PATHNAME', 'oradate_to_text' LANGUAGE C STABLE STRICT PARALLEL SAFE;
CREATE CAST (oracle.oradate AS text)
    WITH FUNCTION zarvik_internal.oradate_text(oracle.oradate) AS ASSIGNMENT;
CREATE CAST (oracle.oradate AS varchar)
    WITH FUNCTION zarvik_internal.oradate_varchar(oracle.oradate) AS ASSIGNMENT;
CREATE CAST (oracle.oradate AS oracle.varchar2)
    WITH FUNCTION zarvik_internal.oradate_varchar2(oracle.oradate) AS ASSIGNMENT;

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
