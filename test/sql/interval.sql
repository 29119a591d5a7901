-- Oracle's interval conversions and NEW_TIME.
\set ECHO none
\set helpers `printf %s "$ZARVIK_TEST_HELPERS"`
\i :helpers
\set ECHO all
SET search_path = public, oracle, pg_catalog;
SET intervalstyle = postgres;

-- TO_DSINTERVAL and TO_YMINTERVAL read Oracle's SQL form and ISO 8601 durations; the
-- documented examples first.
SELECT str, to_dsinterval(str) FROM (VALUES
    ('100 00:00:00'), ('+100 10:00:00'), ('-5 01:02:03.5'), ('  7   23 : 59 : 59.123456789 '),
    ('0 00:00:00.0000005'), ('P100DT05H'), ('-P1DT2H3M4.5S'), ('PT36H'), ('P2D'), ('PT0.000001S'),
    ('P999999999DT23H59M59.999999999S')) v(str);
SELECT str, to_yminterval(str) FROM (VALUES
    ('01-02'), ('1-6'), ('-1-2'), (' + 10 - 11 '), ('P1Y6M'), ('P1Y2M'), ('-P14M'),
    ('P1Y2M3DT4H5M6.7S'), ('P0Y'), ('P178956970Y7M')) v(str);
-- Oracle's examples: a year and six months on 15-APR-08, fourteen months after a hire date.
SELECT oradate '2008-04-15 00:00:00' + to_yminterval('1-6') AS oct_09,
       oradate '2008-04-15 00:00:00' + to_yminterval('-1-2') AS feb_07,
       date '2003-06-17' + to_yminterval('01-02') AS aug_04,
       date '2003-06-17' + to_dsinterval('100 00:00:00') AS plus_100_days;

-- Bad literals: the form, each field's range, and the representable range.
SELECT str, (zk_error(format('SELECT oracle.to_dsinterval(%L)', str))).*
FROM (VALUES (''), ('100'), ('1 2:3'), ('1 24:00:00'), ('1 00:60:00'), ('1 00:00:60'),
             ('1000000000 00:00:00'), ('1 00:00:00.1234567890'), ('1 00:00:00 x'),
             ('P'), ('PT'), ('P1Y'), ('P1H'), ('PT1D'), ('P1DT'), ('P 1D'), ('P1D1D'),
             ('PT1.5M'), ('P1000000000D'), ('--P1D'), ('+P1D')) v(str);
SELECT str, (zk_error(format('SELECT oracle.to_yminterval(%L)', str))).*
FROM (VALUES (''), ('1'), ('1-12'), ('1000000000-0'), ('P'), ('P1.5Y'), ('P1M1Y'),
             ('P178956971Y'), ('1 - 2 - 3')) v(str);

-- NUMTODSINTERVAL and NUMTOYMINTERVAL: units in any case, blanks around them; whole days in
-- the day field; fractions of a month dropped, of a second rounded to microseconds.
SELECT n, unit, numtodsinterval(n, unit) FROM (VALUES
    (100::numeric, 'HOUR'), (1.5, 'day'), (-90, ' Minute '), (86399.9999995, 'SECOND'),
    (0, 'SECOND'), (-1e-7, 'second'), (106751990, 'DAY')) v(n, unit);
SELECT n, unit, numtoyminterval(n, unit) FROM (VALUES
    (18::numeric, 'MONTH'), (1.5, 'year'), (0.1, 'MONTH'), (-0.9, 'MONTH'), (-2.25, 'YEAR'),
    (178956970, 'YEAR')) v(n, unit);
SELECT oradate '2013-10-11 00:00:00' + numtoyminterval(0.1, 'MONTH') AS same_day;
SELECT sql, (zk_error(sql)).* FROM (VALUES
    ($$SELECT oracle.numtodsinterval(1, 'WEEK')$$),
    ($$SELECT oracle.numtoyminterval(1, 'DAY')$$),
    ($$SELECT oracle.numtodsinterval(1e30, 'DAY')$$),
    ($$SELECT oracle.numtodsinterval('NaN', 'DAY')$$),
    ($$SELECT oracle.numtoyminterval(178956971, 'YEAR')$$)) v(sql);
SELECT numtodsinterval(NULL, 'DAY') IS NULL AS n1, numtoyminterval(1, NULL) IS NULL AS n2,
       to_dsinterval(NULL) IS NULL AS n3, to_yminterval(NULL) IS NULL AS n4;

-- NEW_TIME: the fixed zones, names in any case; Oracle's example turns 11:00 Atlantic
-- standard time into 07:00 Pacific standard time.
SELECT new_time(oradate '2003-09-11 11:00:00', 'AST', 'PST') AS pacific,
       new_time(oradate '2003-09-11 11:00:00', 'gmt', 'nst') AS newfoundland,
       new_time(oradate '2003-12-31 23:30:00', 'EST', 'GMT') AS next_year,
       pg_typeof(new_time(oradate '2003-09-11 11:00:00', 'AST', 'PST'));
SELECT z, new_time(oradate '2000-01-01 12:00:00', 'GMT', z) FROM (VALUES
    ('AST'), ('ADT'), ('BST'), ('BDT'), ('CST'), ('CDT'), ('EST'), ('EDT'), ('GMT'), ('HST'),
    ('HDT'), ('MST'), ('MDT'), ('NST'), ('PST'), ('PDT'), ('YST'), ('YDT')) v(z);
SELECT sql, (zk_error(sql)).* FROM (VALUES
    ($$SELECT oracle.new_time(oracle.oradate '2000-01-01 00:00:00', 'CET', 'GMT')$$),
    ($$SELECT oracle.new_time(oracle.oradate '2000-01-01 00:00:00', 'GMT', ' EST')$$),
    ($$SELECT oracle.new_time(oracle.oradate '294276-12-31 23:00:00', 'BST', 'GMT')$$)) v(sql);
