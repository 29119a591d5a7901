#!/usr/bin/python3
"""Hostile-input harness for one database of a running server (scripts/fuzz drives it).

Everything it calls comes from the catalog: the functions, procedures, aggregates, operators,
casts, types and views that belong to the extension (pg_depend), so an object added later is
covered without editing this file.  For each it builds self-contained statements from pools of
values per argument type (NULL, empty, limits, NaN and infinities, range ends of dates and
timestamps, 1 MB texts, multibyte and invalid byte sequences, quotes, format strings, names,
random values) and runs them one at a time under a statement timeout:

  - every function with each argument NULL in turn, with pairs of boundary values and with
    random combinations, also with fewer arguments where some have defaults;
  - every aggregate over row sets with NULLs first, in the middle and last, empty, one-row and
    large sets, with ORDER BY and DISTINCT inside the call, grouped (sorted and hashed) and as a
    window aggregate with growing, moving and shrinking frames;
  - every operator and cast on the pool values, the types' input functions, sorting, hashing and
    joining on the extension's types, and the extension's views;
  - differential checks against the server's own equivalents on the same random data, only in
    the domain where the documented semantics agree.

A failure is a backend that died (its connection lost and the server log naming its process as
terminated by a signal or exception, or an assertion failure), SQLSTATE XX000 other than the
reports the module raises on purpose (ALLOWED_INTERNAL), or a differential mismatch.  Each is
printed with the one statement that reproduces it; a crash is tried once more on a fresh
connection.  Every other error is an expected answer to bad input and is counted by SQLSTATE.

Exit status: 0 clean, 1 failures, 2 the harness itself could not run.
"""

import argparse
import collections
import os
import random
import re
import sys
import time
import zlib

import psycopg2
import psycopg2.extensions

# ---------------------------------------------------------------------------------------------
# What is not called, or called only with tame values.  One comment each.
# ---------------------------------------------------------------------------------------------

# Functions never called (regular expressions on "schema.name").
DENY = [
    # Jobs run later by a background worker, outside this session: a fuzzed job would run
    # (and fail, or wait) after the statement that made it, where no report can name it.  The
    # calendar evaluator only computes, and is fuzzed.
    r"^dbms_job\.", r"^dbms_scheduler\.(?!evaluate_calendar_string$)",
    # Sleeps only wait; there is nothing in them to fuzz beyond their argument check, which the
    # limits below cover for the functions that take a timeout.
    r"(^|\.)sleep$", r"(^|\.)pg_sleep",
]

# Functions whose arguments named here are taken from a small pool of short waits instead of
# the general one: a call may wait at most about the statement timeout, and a long wait would
# only time out.  (function pattern, argument-name pattern, values)
SHORT_WAITS = ["0", "0.01", "-1", "1"]
# How often such an argument is NULL or left to its default anyway (a wait of a day): the
# statement timeout cancels it, which is the cancel path of the wait.
LONG_WAIT_SHARE = 0.05
LIMITS = [
    # Pipe receives and full-pipe sends wait up to their timeout.
    (r"^dbms_pipe\.(receive_message|send_message)$", r"timeout", SHORT_WAITS),
    # Alert waits wait up to their timeout; set_defaults is the polling interval of waits.
    (r"^dbms_alert\.(waitone|waitany|set_defaults)$", r"timeout|interval|^\$", SHORT_WAITS),
    # Lock requests wait up to their timeout (any later lock package).
    (r"^dbms_lock\.", r"timeout|wait", SHORT_WAITS),
    # Anything else that names a timeout or wait argument.
    (r".", r"^(timeout|wait|seconds|interval)$", SHORT_WAITS),
]

# Run every 50 calls, not counted, errors ignored: state a session or the server keeps
# between statements that would otherwise fill up and turn later calls into the same error.
HOUSEKEEPING = [
    # Pipes the calls created fill the pipe table (53400 for every later create or send).
    ("dbms_pipe.remove_pipe(text)",
     "SELECT count(*) FROM (SELECT dbms_pipe.remove_pipe(name) FROM dbms_pipe.db_pipes) s"),
    # Handles left open fill the session's file table.
    ("utl_file.fclose_all()", "SELECT utl_file.fclose_all()"),
    # Registrations make every signal of the session queue a message.
    ("dbms_alert.removeall()", "SELECT dbms_alert.removeall()"),
]

# UTL_FILE (and any file package) touches the server's file system: its location and file name
# arguments come only from names inside the throwaway permitted directory (FILE_POOL below).
FILE_FUNCTIONS = r"^utl_file\."
FILE_TEXT_ARGS = r"location|dir|filename|name|src|dest"

# XX000 reports the module raises on purpose, in the server's short form.  One comment each.
ALLOWED_INTERNAL = [
    # oracle.dump of a NULL value.
    r"^argument is NULL$",
    # oracle.dump with a format other than 8, 10, 16 or 17.
    r"^unknown format$",
    # oracle.nlssort with a locale name the server's C library does not know.
    r"^failed to set the requested LC_COLLATE value \[",
    # Transition functions called outside an aggregate (not reachable from SQL: internal).
    r"called in non-aggregate context$",
]

# XX000 reports of the server's own machinery, whatever function is called (the server's own
# functions raise them the same way).  One comment each.
SERVER_INTERNAL = [
    # A parallel worker gets the values of the query's subqueries through shared memory, at
    # most 1 GB in all: a statement with several 200 MB arrays under debug_parallel_query.
    r"^invalid DSA memory alloc request size \d+$",
]

# ---------------------------------------------------------------------------------------------
# Value pools: SQL expressions per type.  Each is cast to its type where it is used.
# ---------------------------------------------------------------------------------------------

TEXT_FIXED = [
    "NULL", "''", "' '", "'a'", "'abc'", "'ABC def'", "'  padded  '", "'0'", "'-1'", "'1.5'",
    "'1e308'", "'NaN'", "'Infinity'", "'-Infinity'", "'2147483648'", "'x'",
    # format strings and substitution markers
    "'%s'", "'%s %d %%'", "'%'", "'%%%%%%%%'", "'%s%s%s%s%s%s%s%s%s%s%s%s'", "'$1 $2 $0'",
    "'%n%n%n'", "'{0}'", "'\\n'",
    # quotes, backslashes, control characters
    "''''", "'\"'", "'a''b'", "'\\'", "E'\\\\'", "E'\\t\\n\\r'", "E'\\x01\\x7f'", "repeat('''', 1000)",
    "repeat('\"', 1000)", "repeat('\\', 1000)",
    # names of every shape
    "'\"quoted name\"'", "'schema.name'", "'a.b.c'", "'\"a\".\"b\"'", "'\"a\"\"b\"'", "'pg_catalog.pg_class'",
    "'public'", "'oracle'", "'pg_catalog'", "'\"'", "'\"\"'", "'.'", "'..'", "'a.'", "'.a'",
    "'\"unterminated'", "'1abc'", "'_x$#'", "repeat('n', 63)", "repeat('n', 64)", "'Ж.ж'",
    # dates, format models, keywords the string functions know
    "'2024-02-29'", "'31.12.9999'", "'01.01.0001'", "'DD.MM.YYYY'", "'YYYY-MM-DD HH24:MI:SS'",
    "'YYYY'", "'Q'", "'MON'", "'MONDAY'", "'sunday'", "'DAY'", "'HH'", "'MI'", "'CC'", "'SCC'",
    "'IW'", "'W'", "'J'", "'Czech'", "'us'", "'r'", "'w'", "'a'", "'u'", "'l'", "'p'", "'x'",
    "'U'", "'A'", "'X'", "'P'",
    # multibyte and single-byte non-ASCII text
    "'é'", "'Ä ö ü ß'", "'日本語テキスト'", "'😀'", "'a😀b'", "'ｱｲｳｴｵ'", "'ﾞﾟ'", "'ＡＢＣ１２３'",
    "'e\u0301'", "'\u00a0'", "'\u3000'", "'Ωmega'", "repeat('日', 400000)", "repeat('é', 600000)",
    # invalid byte sequences: only a SQL_ASCII database takes them
    "E'\\xff\\xfe'", "E'\\xe6\\x97'", "E'\\x80'", "E'\\xc3'", "E'a\\xed\\xa0\\x80b'",
    # long texts (1 MB and more)
    "repeat('x', 1048576)", "repeat('ab', 600000)", "repeat(' ', 1048577)", "repeat('a,', 300000)",
    "repeat('%s', 100000)",
]

INT_FIXED = ["NULL", "0", "1", "-1", "2", "3", "4", "7", "10", "12", "13", "17", "31", "100", "255",
             "256", "1000", "4000", "4001", "32767", "-32768", "65536", "1048576", "2147483647",
             "-2147483648", "2147483646", "-2147483647"]
BIGINT_FIXED = INT_FIXED + ["9223372036854775807", "-9223372036854775808", "4294967296",
                            "-9223372036854775807"]
NUMERIC_FIXED = ["NULL", "0", "1", "-1", "0.5", "-0.5", "1.5", "2.5", "-2.5", "'NaN'",
                 "'Infinity'", "'-Infinity'", "1e1000", "-1e1000", "1e-1000", "0.0000001",
                 "2147483647", "2147483648", "-2147483649", "9223372036854775808",
                 "('1' || repeat('0', 131071))", "('0.' || repeat('0', 16382) || '1')",
                 "99999999999999999999.999999999", "12.345"]
FLOAT_FIXED = ["NULL", "0", "'-0'", "1", "-1", "0.5", "1.5", "-1.5", "2.5", "'NaN'", "'Infinity'",
               "'-Infinity'", "1e308", "-1e308", "'5e-324'", "2147483647.5", "2147483648",
               "-2147483649", "1e19", "-1e19", "3.4e38", "'1e-45'", "0.1"]
BOOL_FIXED = ["NULL", "true", "false"]
DATE_FIXED = ["NULL", "'4713-01-01 BC'", "'5874897-12-31'", "'infinity'", "'-infinity'",
              "'2000-02-29'", "'1900-02-28'", "'2024-12-31'", "'0001-01-01'", "'1582-10-10'",
              "'1970-01-01'", "'2024-02-29'", "'9999-12-31'", "'2000-01-31'"]
TIMESTAMP_FIXED = ["NULL", "'4713-01-01 00:00:00 BC'", "'294276-12-31 23:59:59.999999'",
                   "'infinity'", "'-infinity'", "'2000-01-01'", "'2024-02-29 12:34:56.789'",
                   "'1999-12-31 23:59:59.999999'", "'1582-10-04 12:00'", "'2024-03-31 00:30'",
                   "'0001-01-01 00:00:00'", "'9999-12-31 23:59:59'"]
INTERVAL_FIXED = ["NULL", "'0'", "'1 day'", "'-1 month'", "'177999999 years'",
                  "'-177999999 years'", "'1 microsecond'", "'23:59:59.999999'",
                  "'2147483647 days'", "'-2147483648 months'"]
BYTEA_FIXED = ["NULL", "'\\x'", "'\\x00'", "'\\xff'", "'\\x00ff00ff'",
               "decode(repeat('ab', 1048576), 'hex')", "'abc'::bytea", "'\\x80c3'"]
OID_FIXED = ["NULL", "0", "1", "16", "23", "25", "1043", "2249", "4294967295", "'-1'"]

# Concrete types tried for polymorphic ("any", anyelement, anycompatible) arguments.
POLY_TYPES = ["integer", "bigint", "numeric", "double precision", "real", "text", "date",
              "timestamp", "timestamptz", "boolean", "bytea", "oracle.varchar2", "interval",
              "character(3)", "integer[]", "text[]"]


def sql_text_literal(s):
    """A UTF-8 SQL literal for a Python string (E'' with doubled backslashes and quotes)."""
    return "E'" + s.replace("\\", "\\\\").replace("'", "''") + "'"


class Pools:
    """The value pools of one database: entries that this database's encoding cannot take are
    dropped once at the start (they would fail every statement they are in)."""

    def __init__(self, rng, alphabet, file_dir):
        self.rng = rng
        self.alphabet = alphabet
        self.file_dir = file_dir
        self.text = list(TEXT_FIXED)

    def random_text(self, ascii_only=False, maxlen=12):
        """ascii_only: printable ASCII (one display column each)."""
        chars = [c for c in self.alphabet if not ascii_only or 32 <= ord(c) < 127]
        n = self.rng.choice([0, 1, 1, 2, 3, 4, 5, 8, maxlen])
        return sql_text_literal("".join(self.rng.choice(chars) for _ in range(n)))

    def random_number(self, kind):
        r = self.rng.random()
        if kind == "int":
            return str(self.rng.choice([self.rng.randint(-5, 40), self.rng.randint(-2**31, 2**31 - 1)]))
        if kind == "bigint":
            return str(self.rng.randint(-2**63, 2**63 - 1))
        if kind == "numeric":
            return repr(round(self.rng.uniform(-1e6, 1e6), self.rng.randint(0, 8)))
        return repr(self.rng.uniform(-1e6, 1e6) if r < 0.8 else self.rng.uniform(-1e300, 1e300))

    def random_date(self):
        return "'%04d-%02d-%02d'" % (self.rng.randint(1, 9999), self.rng.randint(1, 12), self.rng.randint(1, 28))

    def random_timestamp(self):
        return "'%04d-%02d-%02d %02d:%02d:%02d.%06d'" % (
            self.rng.randint(1, 9999), self.rng.randint(1, 12), self.rng.randint(1, 28),
            self.rng.randint(0, 23), self.rng.randint(0, 59), self.rng.randint(0, 59),
            self.rng.randint(0, 999999))

    def file_value(self, argname):
        """Locations and names inside the throwaway directory only."""
        if re.search(r"location|dir|src|dest", argname or ""):
            return self.rng.choice(["NULL", "''", sql_text_literal(self.file_dir),
                                    sql_text_literal(self.file_dir + "/"),
                                    sql_text_literal(self.file_dir + "/missing"),
                                    "'FUZZ_DIR'", "'fuzz_dir'", "'NO_SUCH_DIR'"])
        return self.rng.choice(["NULL", "''", "'f1.txt'", "'f2.txt'", "'../f3.txt'", "'sub/x'",
                                "'.'", "'..'", "'a b'", "'" + "n" * 300 + "'", "'日本.txt'",
                                "'f1.txt'", "'f2.txt'", "'ünï'"])

    def value(self, typ, boundary=False, nonnull=False):
        """An expression of type typ (a format_type name)."""
        rng = self.rng
        pick_fixed = boundary or rng.random() < 0.7

        def from_pool(fixed, rand):
            while True:
                v = rng.choice(fixed) if pick_fixed or rand is None else rand()
                if not (nonnull and v == "NULL"):
                    return v

        base = re.sub(r"\(.*\)$", "", typ)
        if typ.endswith("[]"):
            elem = typ[:-2]
            return rng.choice([
                "NULL", "'{}'", "ARRAY[NULL]::%s" % typ,
                "ARRAY[%s]" % ", ".join("CAST(%s AS %s)" % (self.value(elem), elem)
                                        for _ in range(rng.randint(1, 4))),
                "ARRAY(SELECT CAST(%s AS %s) FROM generate_series(1, 1000))" % (self.value(elem, nonnull=True), elem),
            ]) if not nonnull else "ARRAY[%s]" % ", ".join(
                "CAST(%s AS %s)" % (self.value(elem), elem) for _ in range(rng.randint(1, 3)))
        if base in ("text", "character varying", "name", "cstring", "oracle.varchar2",
                    "oracle.nvarchar2", "character", "\"char\"", "unknown", "citext"):
            return from_pool(self.text, lambda: self.random_text())
        if base in ("integer", "smallint"):
            return from_pool(INT_FIXED, lambda: self.random_number("int"))
        if base == "bigint":
            return from_pool(BIGINT_FIXED, lambda: self.random_number("bigint"))
        if base == "numeric":
            return from_pool(NUMERIC_FIXED + INT_FIXED, lambda: self.random_number("numeric"))
        if base in ("double precision", "real"):
            return from_pool(FLOAT_FIXED, lambda: self.random_number("float"))
        if base == "boolean":
            return from_pool(BOOL_FIXED, None)
        if base == "date":
            return from_pool(DATE_FIXED, self.random_date)
        if base.startswith("timestamp") or base in ("oracle.oradate",):
            return from_pool(TIMESTAMP_FIXED + DATE_FIXED, self.random_timestamp)
        if base == "interval":
            return from_pool(INTERVAL_FIXED, None)
        if base == "bytea":
            return from_pool(BYTEA_FIXED, lambda: "'\\x%s'" % "".join(
                "%02x" % rng.randint(0, 255) for _ in range(rng.randint(0, 20))))
        if base in ("oid", "regclass", "regtype", "regproc", "xid"):
            return from_pool(OID_FIXED, None)
        if base == "record":
            return rng.choice(["NULL", "ROW(1, 'a'::text, NULL::date)", "ROW(NULL::int)",
                               "ROW(ROW(1, 2), ARRAY[1, 2])", "ROW(%s::text, %s::numeric)" % (
                                   self.value("text"), self.value("numeric")),
                               "(SELECT t FROM (VALUES (1, 'x'::text)) t(a, b))"])
        if base == "utl_file.file_type":
            return from_pool(INT_FIXED, None)
        # Any other type: NULL or a text value through the type's input function.
        return rng.choice(["NULL", self.value("text", nonnull=True)])


def cast(expr, typ):
    return expr if typ is None else "CAST(%s AS %s)" % (expr, typ)


# ---------------------------------------------------------------------------------------------
# The catalog
# ---------------------------------------------------------------------------------------------

CATALOG_FUNCTIONS = """
SELECT p.oid, n.nspname, p.proname, p.prokind, p.proretset, p.pronargs, p.pronargdefaults,
       pg_catalog.format_type(p.prorettype, NULL),
       ARRAY(SELECT pg_catalog.format_type(t, NULL) FROM pg_catalog.unnest(p.proargtypes) t),
       COALESCE(p.proargnames, '{}'), COALESCE(p.proargmodes::text[], '{}'),
       p.provariadic <> 0, p.oid::pg_catalog.regprocedure::text,
       COALESCE(a.aggkind, ''), COALESCE(a.aggnumdirectargs, 0)
  FROM pg_catalog.pg_depend d
  JOIN pg_catalog.pg_proc p ON p.oid = d.objid
  JOIN pg_catalog.pg_namespace n ON n.oid = p.pronamespace
  LEFT JOIN pg_catalog.pg_aggregate a ON a.aggfnoid = p.oid
 WHERE d.classid = 'pg_catalog.pg_proc'::pg_catalog.regclass AND d.deptype = 'e'
   AND d.refobjid = (SELECT oid FROM pg_catalog.pg_extension WHERE extname = %s)
 ORDER BY 13
"""

CATALOG_OPERATORS = """
SELECT n.nspname, o.oprname, pg_catalog.format_type(o.oprleft, NULL),
       pg_catalog.format_type(o.oprright, NULL), o.oid::pg_catalog.regoperator::text
  FROM pg_catalog.pg_depend d
  JOIN pg_catalog.pg_operator o ON o.oid = d.objid
  JOIN pg_catalog.pg_namespace n ON n.oid = o.oprnamespace
 WHERE d.classid = 'pg_catalog.pg_operator'::pg_catalog.regclass AND d.deptype = 'e'
   AND d.refobjid = (SELECT oid FROM pg_catalog.pg_extension WHERE extname = %s)
 ORDER BY 5
"""

CATALOG_CASTS = """
SELECT pg_catalog.format_type(c.castsource, NULL), pg_catalog.format_type(c.casttarget, NULL)
  FROM pg_catalog.pg_depend d
  JOIN pg_catalog.pg_cast c ON c.oid = d.objid
 WHERE d.classid = 'pg_catalog.pg_cast'::pg_catalog.regclass AND d.deptype = 'e'
   AND d.refobjid = (SELECT oid FROM pg_catalog.pg_extension WHERE extname = %s)
 ORDER BY 1, 2
"""

# Base types of the extension, whether they sort (btree) and hash, and whether they take a typmod.
CATALOG_TYPES = """
SELECT pg_catalog.format_type(t.oid, NULL), t.typmodin <> 0,
       EXISTS (SELECT 1 FROM pg_catalog.pg_opclass c JOIN pg_catalog.pg_am m ON m.oid = c.opcmethod
                WHERE c.opcintype = t.oid AND c.opcdefault AND m.amname = 'btree'),
       EXISTS (SELECT 1 FROM pg_catalog.pg_opclass c JOIN pg_catalog.pg_am m ON m.oid = c.opcmethod
                WHERE c.opcintype = t.oid AND c.opcdefault AND m.amname = 'hash')
  FROM pg_catalog.pg_depend d
  JOIN pg_catalog.pg_type t ON t.oid = d.objid
 WHERE d.classid = 'pg_catalog.pg_type'::pg_catalog.regclass AND d.deptype = 'e'
   AND d.refobjid = (SELECT oid FROM pg_catalog.pg_extension WHERE extname = %s)
   AND t.typtype IN ('b', 'd') AND t.typcategory <> 'A'
 ORDER BY 1
"""

CATALOG_VIEWS = """
SELECT c.oid::pg_catalog.regclass::text
  FROM pg_catalog.pg_depend d
  JOIN pg_catalog.pg_class c ON c.oid = d.objid
 WHERE d.classid = 'pg_catalog.pg_class'::pg_catalog.regclass AND d.deptype = 'e'
   AND d.refobjid = (SELECT oid FROM pg_catalog.pg_extension WHERE extname = %s)
   AND c.relkind IN ('v', 'r', 'm')
 ORDER BY 1
"""

# Argument types no SQL statement can supply.
UNCALLABLE = {"internal", "trigger", "event_trigger", "language_handler", "fdw_handler",
              "index_am_handler", "tsm_handler", "table_am_handler"}


class Function:
    def __init__(self, row):
        (self.oid, self.schema, self.name, self.kind, self.retset, self.nargs, self.ndefaults,
         self.rettype, self.argtypes, argnames, argmodes, self.variadic, self.signature,
         self.aggkind, self.ndirect) = row
        # Input arguments only (procedures list OUT ones in proargnames too).
        if argmodes:
            names = [n for n, m in zip(argnames, argmodes) if m in ("i", "b", "v")]
        else:
            names = list(argnames)
        self.argnames = (names + [""] * self.nargs)[:self.nargs]
        self.qualified = '%s."%s"' % (self.schema, self.name)
        self.fullname = "%s.%s" % (self.schema, self.name)

    def callable(self):
        if any(re.search(p, self.fullname) for p in DENY):
            return False
        if any(t in UNCALLABLE for t in self.argtypes):
            return False
        return self.rettype not in UNCALLABLE or self.kind == "p"


# ---------------------------------------------------------------------------------------------
# Statements
# ---------------------------------------------------------------------------------------------

HASH_OPEN = "pg_catalog.md5(CAST("
HASH_CLOSE = " AS pg_catalog.text))"


def hashed(expr):
    """The result as an md5: the output function runs, and only ASCII comes back."""
    return HASH_OPEN + expr + HASH_CLOSE


def unhashed(sql):
    """The statement with each hashed() result measured instead of written as text.

    A valid result of more than about 512 MB (a bytea of 700 MB) has no text form: the server's
    output function fails with "invalid memory alloc request size".  Running the statement again
    with pg_column_size instead of the text tells that limit of the server apart from a faulty
    allocation in the module."""
    out, i = [], 0
    while True:
        start = sql.find(HASH_OPEN, i)
        if start < 0:
            out.append(sql[i:])
            return "".join(out)
        out.append(sql[i:start])
        # The expression ends where the parentheses opened by HASH_OPEN close; quoted text (with
        # '' and, after E, backslash escapes) is skipped.
        j, depth = start + len(HASH_OPEN), 2
        while j < len(sql) and depth > 0:
            c = sql[j]
            if c == "'":
                escape = j > 0 and sql[j - 1] in "Ee"
                j += 1
                while j < len(sql):
                    if escape and sql[j] == "\\":
                        j += 2
                        continue
                    if sql[j] == "'":
                        if j + 1 < len(sql) and sql[j + 1] == "'":
                            j += 2
                            continue
                        break
                    j += 1
            elif c == "(":
                depth += 1
            elif c == ")":
                depth -= 1
            j += 1
        inner = sql[start + len(HASH_OPEN):j]
        if not inner.endswith(HASH_CLOSE):
            return None
        out.append("pg_catalog.pg_column_size(%s)" % inner[:-len(HASH_CLOSE)])
        i = j


class Generator:
    def __init__(self, rng, pools, functions, operators, casts, types, views):
        self.rng = rng
        self.pools = pools
        self.functions = functions
        self.operators = operators
        self.casts = casts
        self.types = types
        self.views = views
        self.signatures = {f.signature for f in functions}
        self.parallel_setting = None
        self.by_schema = collections.defaultdict(list)
        for f in functions:
            if f.callable() and f.kind == "f" and not f.retset:
                self.by_schema[f.schema].append(f)

    # Polymorphic arguments: one concrete type for the anyelement family, one for anycompatible.
    def concrete_types(self, f):
        elem = self.rng.choice(POLY_TYPES)
        compat = self.rng.choice(POLY_TYPES) if self.rng.random() < 0.2 else elem
        out = []
        for t in f.argtypes:
            if t in ("anyelement", "anynonarray", "\"any\""):
                out.append(elem if t != "\"any\"" else self.rng.choice(POLY_TYPES))
            elif t in ("anycompatible", "anycompatiblenonarray"):
                out.append(compat)
            elif t == "anyarray":
                out.append(elem + "[]" if not elem.endswith("[]") else elem)
            elif t == "anycompatiblearray":
                out.append(compat + "[]" if not compat.endswith("[]") else compat)
            else:
                out.append(t)
        return out

    def arg_value(self, f, i, typ, boundary=False, nonnull=False):
        name = f.argnames[i] if i < len(f.argnames) else ""
        if re.search(FILE_FUNCTIONS, f.fullname) and re.search(FILE_TEXT_ARGS, name or "") \
                and typ in ("text", "character varying", "name"):
            return self.pools.file_value(name)
        if typ == "utl_file.file_type" and self.rng.random() < 0.6:
            # A handle that is open: a file of the throwaway directory opened for this call.
            return "utl_file.fopen(%s, %s, %s)" % (
                sql_text_literal(self.pools.file_dir),
                self.rng.choice(["'f1.txt'", "'f2.txt'", "'f3.txt'", "'日本.txt'", self.pools.file_value("filename")]),
                self.rng.choice(["'r'", "'w'", "'a'", "'w'", "'a'"]))
        for fpat, apat, values in LIMITS:
            if re.search(fpat, f.fullname) and re.search(apat, name or "$"):
                return self.rng.choice(values)
        return self.pools.value(typ, boundary=boundary, nonnull=nonnull)

    def limited(self, f, i):
        """Whether argument i of f is a wait limited to short values."""
        name = f.argnames[i] if i < len(f.argnames) else ""
        return any(re.search(fp, f.fullname) and re.search(ap, name or "$") for fp, ap, _ in LIMITS)

    def call(self, f, args, types):
        typed = [cast(a, t) for a, t in zip(args, types)]
        if f.variadic and typed and self.rng.random() < 0.5:
            typed[-1] = "VARIADIC " + typed[-1]
        text = "%s(%s)" % (f.qualified, ", ".join(typed))
        if f.kind == "p":
            return "CALL " + text
        return "SELECT " + hashed(text)

    def function_statements(self, f):
        rng = self.rng
        types = self.concrete_types(f)
        n = len(types)
        mode = rng.choice(["nulls", "boundary", "random", "random", "fewer", "rows", "parallel"])
        out = []
        if n == 0:
            return [self.call(f, [], [])]
        if mode == "rows" and f.kind == "f":
            # One call site over rows of different values: what a call caches in fn_extra for
            # one row meets the next.
            rows = ["(%s)" % ", ".join(cast(self.arg_value(f, i, t), t) for i, t in enumerate(types))
                    for _ in range(rng.randint(2, 6))]
            cols = ["a%d" % i for i in range(n)]
            return ["SELECT %s FROM (VALUES %s) v(%s)" % (
                hashed("%s(%s)" % (f.qualified, ", ".join(cols))), ", ".join(rows), ", ".join(cols))]
        if mode == "parallel" and f.kind == "f" and self.parallel_setting:
            # Run in a parallel worker: a function marked parallel safe must be so.
            args = [self.arg_value(f, i, t) for i, t in enumerate(types)]
            return ["SET LOCAL %s = on; %s" % (self.parallel_setting, self.call(f, args, types))]
        if mode == "nulls":
            base = [self.arg_value(f, i, t, nonnull=True) for i, t in enumerate(types)]
            for i in range(n):
                if self.limited(f, i) and rng.random() > LONG_WAIT_SHARE:
                    continue
                args = list(base)
                args[i] = "NULL"
                out.append(self.call(f, args, types))
        elif mode == "boundary":
            i, j = (rng.sample(range(n), 2) if n > 1 else (0, 0))
            args = [self.arg_value(f, k, t, boundary=(k in (i, j))) for k, t in enumerate(types)]
            out.append(self.call(f, args, types))
        elif mode == "fewer" and f.ndefaults > 0 and (
                not any(self.limited(f, i) for i in range(n - f.ndefaults, n))
                or rng.random() < LONG_WAIT_SHARE):
            k = n - rng.randint(1, f.ndefaults)
            args = [self.arg_value(f, i, t) for i, t in enumerate(types[:k])]
            out.append(self.call(f, args, types[:k]))
        else:
            args = [self.arg_value(f, i, t) for i, t in enumerate(types)]
            out.append(self.call(f, args, types))
        return out

    def sequence_statements(self, f):
        """f and two to four other functions of its schema in one target list, called in
        order: the state one leaves (a packed message, an open file, a registration, a buffer)
        meets the next."""
        rng = self.rng
        same = self.by_schema.get(f.schema, [f])
        chosen = [f] + [rng.choice(same) for _ in range(rng.randint(2, 4))]
        rng.shuffle(chosen)
        parts = []
        for g in chosen:
            types = self.concrete_types(g)
            args = [cast(self.arg_value(g, i, t), t) for i, t in enumerate(types)]
            parts.append(hashed("%s(%s)" % (g.qualified, ", ".join(args))))
        return ["SELECT " + ", ".join(parts)]

    # Row sets for aggregates: (VALUES ...) v(i, g, x1, ...) with NULLs placed by pattern.
    def rowset(self, f, types, pattern=None):
        rng = self.rng
        pattern = pattern or rng.choice(["empty", "one", "nulls_first", "nulls_middle",
                                         "nulls_last", "all_null", "random", "random", "large"])
        cols = ["x%d" % (k + 1) for k in range(len(types))]
        if pattern == "large":
            # Many rows from generate_series; every seventh value NULL.
            exprs = []
            for k, t in enumerate(types):
                if k == 0:
                    v = self.pools.value(t, nonnull=True) if rng.random() < 0.3 else \
                        "CAST(i %% 1000 AS %s)" % ("text" if t not in POLY_TYPES[:5] else t)
                    exprs.append("CASE WHEN i %% 7 = 3 THEN NULL ELSE %s END" % cast(v, t))
                else:
                    exprs.append(cast(self.arg_value(f, k, t), t))
            return ("(SELECT i, i %% 5 AS g, %s FROM pg_catalog.generate_series(1, %d) i) v"
                    % (", ".join("%s AS %s" % (e, c) for e, c in zip(exprs, cols)),
                       rng.choice([100, 2000, 20000])))
        count = {"empty": 1, "one": 1}.get(pattern, rng.randint(2, 12))
        # Arguments after the first (listagg's delimiter) stay the same for the whole set
        # mostly, as they would in real use; sometimes they vary or are NULL per row.
        fixed_rest = [self.arg_value(f, k, t) for k, t in enumerate(types)]
        rows = []
        for r in range(count):
            null_first = (pattern == "all_null"
                          or (pattern == "nulls_first" and r < max(1, count // 3))
                          or (pattern == "nulls_middle" and r == count // 2)
                          or (pattern == "nulls_last" and r >= count - max(1, count // 3)))
            vals = []
            for k, t in enumerate(types):
                if k == 0:
                    v = "NULL" if null_first else self.arg_value(f, k, t, nonnull=(pattern != "random"))
                else:
                    v = fixed_rest[k] if rng.random() < 0.8 else self.arg_value(f, k, t)
                vals.append(cast(v, t))
            rows.append("(%d, %d, %s)" % (r + 1, rng.randint(0, 2), ", ".join(vals)))
        where = " WHERE false" if pattern == "empty" else ""
        return "(VALUES %s) v(i, g, %s)%s" % (", ".join(rows), ", ".join(cols), where)

    def aggregate_statements(self, f):
        rng = self.rng
        types = self.concrete_types(f)
        nd = f.ndirect
        direct, agg_types = types[:nd], types[nd:]
        cols = ["x%d" % (k + 1) for k in range(len(agg_types))]
        src = self.rowset(f, agg_types)
        args = ", ".join(cols)
        dargs = ", ".join(cast(self.arg_value(f, k, t), t) for k, t in enumerate(direct))
        if f.aggkind in ("o", "h"):
            call = "%s(%s) WITHIN GROUP (ORDER BY %s)" % (f.qualified, dargs, args)
            forms = ["plain", "grouped", "hashed"]
        else:
            call = "%s(%s)" % (f.qualified, args)
            forms = ["plain", "order", "order_desc", "distinct", "grouped", "hashed", "window_grow",
                     "window_move", "window_shrink", "window_partition", "window_all",
                     "window_range", "filter", "parallel"]
        form = rng.choice(forms)
        order_call = lambda spec: "%s(%s ORDER BY %s)" % (f.qualified, args, spec)
        if form == "plain":
            return ["SELECT %s FROM %s" % (hashed(call), src)]
        if form == "order":
            return ["SELECT %s FROM %s" % (hashed(order_call("i")), src)]
        if form == "order_desc":
            return ["SELECT %s FROM %s" % (hashed(order_call("%s DESC NULLS FIRST" % cols[0])), src)]
        if form == "distinct":
            return ["SELECT %s FROM %s" % (hashed("%s(DISTINCT %s)" % (f.qualified, args)), src)]
        if form == "filter":
            return ["SELECT %s FROM %s" % (hashed("%s FILTER (WHERE i %% 2 = 0)" % call), src)]
        if form == "grouped":
            return ["SET LOCAL enable_hashagg = off; SELECT g, %s FROM %s GROUP BY g ORDER BY g"
                    % (hashed(call), src)]
        if form == "parallel" and self.parallel_setting:
            return ["SET LOCAL %s = on; SET LOCAL parallel_setup_cost = 0; SET LOCAL parallel_tuple_cost = 0; "
                    "SELECT %s FROM %s" % (self.parallel_setting, hashed(call), src)]
        if form == "hashed":
            return ["SET LOCAL enable_sort = off; SELECT g, %s FROM %s GROUP BY g" % (hashed(call), src)]
        frames = {
            "window_grow": "ORDER BY i ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW",
            "window_move": "ORDER BY i ROWS BETWEEN %d PRECEDING AND CURRENT ROW" % rng.randint(0, 3),
            "window_shrink": "ORDER BY i ROWS BETWEEN CURRENT ROW AND UNBOUNDED FOLLOWING",
            "window_partition": "PARTITION BY g ORDER BY i",
            "window_all": "",
            "window_range": "ORDER BY i RANGE BETWEEN 1 PRECEDING AND 1 FOLLOWING EXCLUDE CURRENT ROW",
        }
        return ["SELECT %s FROM %s" % (hashed("%s OVER (%s)" % (call, frames[form])), src)]

    def operator_statements(self, op):
        schema, name, left, right, sig = op
        a = cast(self.pools.value(left), left) if left != "-" else None
        b = cast(self.pools.value(right), right)
        expr = ("(%s) OPERATOR(%s.%s) (%s)" % (a, schema, name, b) if a is not None
                else "OPERATOR(%s.%s) (%s)" % (schema, name, b))
        return ["SELECT " + hashed(expr)]

    def cast_statements(self, c):
        src, dst = c
        v = cast(self.pools.value(src), src)
        target = dst
        if dst in ("oracle.varchar2", "oracle.nvarchar2", "character varying", "character") \
                and self.rng.random() < 0.5:
            target = "%s(%d)" % (dst, self.rng.choice([1, 2, 3, 10, 4000, 10485760]))
        return ["SELECT " + hashed("CAST(%s AS %s)" % (v, target))]

    def type_statements(self, t):
        typ, has_typmod, sorts, hashes = t
        rng = self.rng
        form = rng.choice(["input", "input", "sort", "hash", "join", "distinct"])
        target = typ
        if has_typmod and rng.random() < 0.5:
            target = "%s(%s)" % (typ, rng.choice(["1", "2", "5", "4000", "10485760", "0", "-1",
                                                   "2147483647", "1, 2", "'x'"]))
        if form == "input":
            lit = rng.choice(self.pools.text)
            return ["SELECT " + hashed("CAST(%s AS %s)" % (lit, target))]
        # A column of the type from text values: pool values and many generated ones.
        n = rng.choice([5, 300, 5000])
        gen = ("(SELECT CAST(CASE WHEN i %% 11 = 0 THEN NULL ELSE %s END AS %s) AS x "
               "FROM pg_catalog.generate_series(1, %d) i)" % (
                   rng.choice(["pg_catalog.md5(i::text)", "(i %% 17)::text", "repeat('é', i %% 40)",
                               "pg_catalog.to_char(date '2000-01-01' + i, 'YYYY-MM-DD')",
                               "CAST(%s AS text)" % self.pools.value("text", nonnull=True)]),
                   target, n))
        if typ == "oracle.oradate":
            gen = ("(SELECT CAST(CASE WHEN i %% 11 = 0 THEN NULL ELSE timestamp '2000-01-01' + i * "
                   "interval '97 minutes' END AS %s) AS x FROM pg_catalog.generate_series(1, %d) i)"
                   % (typ, n))
        if form == "sort" and sorts:
            return ["SELECT " + hashed("pg_catalog.string_agg(CAST(x AS text), ',' ORDER BY x %s)"
                                       % rng.choice(["", "DESC", "NULLS FIRST"])) + " FROM %s s" % gen]
        if form == "hash" and hashes:
            return ["SET LOCAL enable_sort = off; SELECT count(*) FROM (SELECT x FROM %s s GROUP BY x) q" % gen]
        if form == "join" and (hashes or sorts):
            off = "enable_mergejoin" if hashes and rng.random() < 0.5 else "enable_hashjoin"
            return ["SET LOCAL %s = off; SET LOCAL enable_nestloop = off; "
                    "SELECT count(*) FROM %s a JOIN %s b ON a.x = b.x" % (off, gen, gen)]
        if sorts:
            return ["SELECT count(DISTINCT x) FROM %s s" % gen]
        return ["SELECT " + hashed("CAST(%s AS %s)" % (rng.choice(self.pools.text), target))]

    def view_statements(self, v):
        return ["SELECT count(*), " + hashed("pg_catalog.string_agg(CAST(v AS text), ',')") +
                " FROM %s v" % v]


# ---------------------------------------------------------------------------------------------
# Differential checks: the extension's function and the server's equivalent on the same data,
# in the domain where their documented behaviour is the same.  Each yields a statement with two
# columns, zarvik and server; it fails when they differ in any row.
# ---------------------------------------------------------------------------------------------

class Differentials:
    def __init__(self, rng, pools, signatures):
        self.rng = rng
        self.pools = pools
        self.checks = [c for c in [
            (("oracle.listagg(text,text)",), self.listagg),
            (("oracle.listagg(text)",), self.listagg1),
            (("oracle.wm_concat(text)",), self.wm_concat),
            (("oracle.median(double precision)",), self.median8),
            (("oracle.median(real)",), self.median4),
            (("oracle.nvl(anycompatible,anycompatible)",), self.nvl),
            (("oracle.instr(text,text)",), self.instr),
            (("oracle.substr(text,integer,integer)",), self.substr),
            (("oracle.lpad(text,integer,text)", "oracle.rpad(text,integer,text)"), self.pad),
            (("oracle.decode(anycompatible,anycompatible,anyelement,anycompatible,anyelement,anyelement)",),
             self.decode),
            (("oracle.concat(text,text)",), self.concat),
            (("oracle.lengthb(text)",), self.lengthb),
            (("oracle.lnnvl(boolean)",), self.lnnvl),
            (("oracle.bitand(numeric,numeric)",), self.bitand),
            (("oracle.last_day(date)",), self.last_day),
            (("oracle.nanvl(double precision,double precision)",), self.nanvl),
        ] if all(s in signatures for s in c[0])]
        # varchar2 and nvarchar2 comparisons against text (the databases collate as C)
        for typ in ("oracle.varchar2", "oracle.nvarchar2"):
            if typ in signatures:
                self.checks.append(((typ,), lambda t=typ: self.compare(t)))

    def text(self, ascii_only=False, maxlen=12):
        return self.pools.random_text(ascii_only=ascii_only, maxlen=maxlen)

    def texts(self, n, null_share=0.25):
        return ["NULL" if self.rng.random() < null_share else self.text() for _ in range(n)]

    def values(self, exprs, typ="text"):
        return "(VALUES %s) v(i, x)" % ", ".join(
            "(%d, CAST(%s AS %s))" % (k + 1, e, typ) for k, e in enumerate(exprs))

    def next(self):
        """(name, statement) of a random check."""
        sigs, make = self.rng.choice(self.checks)
        return "differential " + sigs[0], make()

    def listagg(self):
        vals = self.texts(self.rng.randint(0, 8))
        d = self.rng.choice(["','", "''", "NULL", "', '", "'日'", self.text()])
        order = self.rng.choice(["", " ORDER BY x", " ORDER BY i DESC"])
        return ("SELECT oracle.listagg(x, %s%s) AS zarvik, pg_catalog.string_agg(x, %s%s) AS server FROM %s"
                % (d, order, d, order, self.values(vals or ["NULL"]) + ("" if vals else " WHERE false")))

    def listagg1(self):
        vals = self.texts(self.rng.randint(1, 8))
        return ("SELECT oracle.listagg(x ORDER BY i) AS zarvik, "
                "pg_catalog.string_agg(x, '' ORDER BY i) AS server FROM %s" % self.values(vals))

    def wm_concat(self):
        vals = self.texts(self.rng.randint(1, 8))
        return ("SELECT oracle.wm_concat(x ORDER BY i) AS zarvik, "
                "pg_catalog.string_agg(x, ',' ORDER BY i) AS server FROM %s" % self.values(vals))

    def median_values(self):
        # Integers of moderate size: both sides are exact, so no rounding difference.
        return ["NULL" if self.rng.random() < 0.2 else str(self.rng.randint(-10000, 10000))
                for _ in range(self.rng.randint(1, 15))]

    def median8(self):
        vals = self.values(self.median_values(), "double precision")
        if self.rng.random() < 0.5:
            return ("SELECT oracle.median(x) AS zarvik, pg_catalog.percentile_cont(0.5) WITHIN GROUP "
                    "(ORDER BY x) AS server FROM %s" % vals)
        # As a window aggregate: the server's median of the same frame, row by row.
        width = self.rng.choice([None, 0, 2])
        frame = ("ROWS BETWEEN UNBOUNDED PRECEDING AND CURRENT ROW" if width is None
                 else "ROWS BETWEEN %d PRECEDING AND CURRENT ROW" % width)
        lower = "" if width is None else " AND w.i >= v.i - %d" % width
        return ("SELECT oracle.median(x) OVER (ORDER BY i %s) AS zarvik, (SELECT "
                "pg_catalog.percentile_cont(0.5) WITHIN GROUP (ORDER BY w.x) FROM %s WHERE w.i <= v.i%s) "
                "AS server FROM %s" % (frame, vals.replace(" v(i, x)", " w(i, x)"), lower, vals))

    def median4(self):
        vals = self.median_values()
        return ("SELECT oracle.median(x) AS zarvik, "
                "CAST(pg_catalog.percentile_cont(0.5) WITHIN GROUP (ORDER BY x) AS real) AS server FROM %s"
                % self.values(vals, "real"))

    def nvl(self):
        typ = self.rng.choice(["text", "integer", "numeric", "date", "double precision"])
        a = self.pools.value(typ)
        b = self.pools.value(typ)
        return ("SELECT oracle.nvl(CAST(%s AS %s), CAST(%s AS %s)) AS zarvik, "
                "COALESCE(CAST(%s AS %s), CAST(%s AS %s)) AS server" % (a, typ, b, typ, a, typ, b, typ))

    def instr(self):
        # A non-empty pattern: Oracle's empty string is NULL, the server's is found at 1.
        s = self.text(maxlen=20)
        p = self.text(maxlen=2)
        if p == "E''":
            p = "'a'"
        return ("SELECT oracle.instr(%s, %s) AS zarvik, pg_catalog.strpos(%s, %s) AS server" % (s, p, s, p))

    def substr(self):
        # Positions from 1 and lengths from 1: the server counts a start of 0 or less as before
        # the string, Oracle as its first character or from its end.  An empty result is NULL
        # in Oracle: compared through NULLIF.
        s = self.text(maxlen=20)
        p = self.rng.randint(1, 25)
        n = self.rng.randint(1, 25)
        return ("SELECT NULLIF(oracle.substr(%s, %d, %d), '') AS zarvik, "
                "NULLIF(pg_catalog.substr(%s, %d, %d), '') AS server" % (s, p, n, s, p, n))

    def pad(self):
        # ASCII only (Oracle pads to display columns, the server to characters), a non-empty
        # fill and a width from 1 (a width of 0 is NULL in Oracle).
        fn = self.rng.choice(["lpad", "rpad"])
        s = self.text(ascii_only=True)
        f = self.text(ascii_only=True, maxlen=3)
        if f == "E''":
            f = "' '"
        n = self.rng.randint(1, 40)
        return ("SELECT NULLIF(oracle.%s(%s, %d, %s), '') AS zarvik, NULLIF(pg_catalog.%s(%s, %d, %s), '') AS server"
                % (fn, s, n, f, fn, s, n, f))

    def decode(self):
        # decode matches NULL with NULL; CASE needs IS NOT DISTINCT FROM for that.
        typ = self.rng.choice(["integer", "text"])
        pick = lambda: "NULL" if self.rng.random() < 0.25 else (
            str(self.rng.randint(0, 3)) if typ == "integer" else "'%s'" % self.rng.choice("abc"))
        x, a, b = pick(), pick(), pick()
        r1, r2, d = self.text(), self.text(), self.text()
        c = lambda v: "CAST(%s AS %s)" % (v, typ)
        return ("SELECT oracle.decode(%s, %s, CAST(%s AS text), %s, CAST(%s AS text), CAST(%s AS text)) AS zarvik, "
                "CASE WHEN %s IS NOT DISTINCT FROM %s THEN CAST(%s AS text) WHEN %s IS NOT DISTINCT FROM %s "
                "THEN CAST(%s AS text) ELSE CAST(%s AS text) END AS server"
                % (c(x), c(a), r1, c(b), r2, d, c(x), c(a), r1, c(x), c(b), r2, d))

    def concat(self):
        # Oracle skips a NULL operand and gives NULL for two; the server gives '' for two.
        a, b = self.rng.choice(["NULL", self.text()]), self.rng.choice(["NULL", self.text()])
        return ("SELECT NULLIF(oracle.concat(%s, %s), '') AS zarvik, NULLIF(pg_catalog.concat(%s, %s), '') AS server"
                % (a, b, a, b))

    def lengthb(self):
        s = self.rng.choice([self.text(maxlen=30), self.rng.choice(self.pools.text)])
        return "SELECT oracle.lengthb(%s) AS zarvik, pg_catalog.octet_length(%s) AS server" % (s, s)

    def lnnvl(self):
        b = self.rng.choice(["NULL", "true", "false"])
        return "SELECT oracle.lnnvl(%s) AS zarvik, (%s) IS NOT TRUE AS server" % (b, b)

    def bitand(self):
        a = self.rng.randint(-2**62, 2**62)
        b = self.rng.choice([self.rng.randint(-2**62, 2**62), self.rng.randint(0, 255)])
        return ("SELECT oracle.bitand(%d, %d) AS zarvik, CAST(CAST(%d AS bigint) & CAST(%d AS bigint) AS numeric) AS server"
                % (a, b, a, b))

    def last_day(self):
        d = self.pools.random_date()
        return ("SELECT oracle.last_day(CAST(%s AS date)) AS zarvik, CAST(pg_catalog.date_trunc('month', "
                "CAST(%s AS date)) + interval '1 month - 1 day' AS date) AS server" % (d, d))

    def nanvl(self):
        a = self.rng.choice(["NULL", "'NaN'", "1.5", "-0.0", "'Infinity'"])
        b = self.rng.choice(["NULL", "'NaN'", "2", "0"])
        return ("SELECT oracle.nanvl(CAST(%s AS double precision), CAST(%s AS double precision)) AS zarvik, "
                "CASE WHEN CAST(%s AS double precision) = 'NaN' THEN CAST(%s AS double precision) "
                "ELSE CAST(%s AS double precision) END AS server" % (a, b, a, b, a))

    def compare(self, typ):
        op = self.rng.choice(["=", "<>", "<", "<=", ">", ">="])
        a, b = self.text(), self.text()
        return ("SELECT CAST(%s AS %s) OPERATOR(oracle.%s) CAST(%s AS %s) AS zarvik, "
                "%s COLLATE \"C\" %s %s AS server" % (a, typ, op, b, typ, a, op, b))


# ---------------------------------------------------------------------------------------------
# Running statements and telling crashes apart
# ---------------------------------------------------------------------------------------------

CRASH_LINE = re.compile(r"(server process|background worker \"[^\"]*\") \(PID (\d+)\) "
                        r"(was terminated by (signal|exception)[^\n]*|exited with exit code [^0][^\n]*)")
TRAP_LINE = re.compile(r"TRAP: .*")
# Warnings of the server's own checks that mean a fault in the code that ran: memory written
# past a chunk (assert-enabled builds check every chunk) and resources not released.
WARNING_LINE = re.compile(r"WARNING:  .*(problem in alloc set|detected write past chunk end|"
                          r"leak|was not closed|not released|sentinel)")
SANITIZER_LINE = re.compile(r"(ERROR: AddressSanitizer|runtime error:|ERROR: LeakSanitizer)[^\n]*")


class ServerLog:
    def __init__(self, path):
        self.path = path

    def size(self):
        try:
            return os.path.getsize(self.path)
        except OSError:
            return 0

    def since(self, offset):
        try:
            with open(self.path, "rb") as fh:
                fh.seek(offset)
                return fh.read().decode("utf-8", "replace")
        except OSError:
            return ""

    def warnings_of(self, pid, offset):
        """Lines of backend pid after offset that report a memory or resource fault."""
        if self.size() == offset:
            return []
        tag = "[%d] " % pid
        return [l for l in self.since(offset).splitlines() if tag in l and WARNING_LINE.search(l)]

    def death_of(self, pid, offset, wait=5.0):
        """The log lines saying backend pid died after offset, or None when another process
        died (this backend was only taken down with it) or none did."""
        deadline = time.time() + wait
        while True:
            text = self.since(offset)
            for m in CRASH_LINE.finditer(text):
                if int(m.group(2)) == pid:
                    lines = [l for l in text.splitlines()
                             if str(pid) in l or "TRAP:" in l or SANITIZER_LINE.search(l)
                             or "Failed process was running" in l]
                    return "\n".join(lines[:12])
                return None
            if time.time() > deadline:
                return None
            time.sleep(0.2)


class Runner:
    def __init__(self, args, log):
        self.args = args
        self.log = log
        self.conn = None
        self.pid = None
        self.connect()

    def connect(self, wait=180):
        """A new session; while the server restarts after a crash, tries again for a while."""
        deadline = time.time() + wait
        while True:
            try:
                self.conn = psycopg2.connect(host=self.args.host, port=self.args.port,
                                             user=self.args.user, dbname=self.args.dbname,
                                             application_name="zarvik-fuzz")
                self.conn.autocommit = True
                self.conn.set_client_encoding("UTF8")
                self.pid = self.conn.get_backend_pid()
                with self.conn.cursor() as cur:
                    cur.execute("SET statement_timeout = %s", ("%ds" % self.args.statement_timeout,))
                    cur.execute("SET lock_timeout = '1s'")
                    cur.execute("SET client_min_messages = warning")
                return
            except (psycopg2.OperationalError, psycopg2.InterfaceError):
                if time.time() > deadline:
                    raise
                time.sleep(0.5)

    def run(self, sql):
        """('ok', rows) | ('error', sqlstate, message) | ('crash', log lines) | ('lost', None)."""
        offset = self.log.size()
        pid = self.pid
        try:
            with self.conn.cursor() as cur:
                cur.execute(sql)
                rows = cur.fetchall() if cur.description else []
            del self.conn.notices[:]
            warnings = self.log.warnings_of(pid, offset)
            if warnings:
                return ("warning", "\n".join(warnings[:8]))
            return ("ok", rows)
        except psycopg2.DatabaseError as e:
            if self.conn.closed or e.pgcode in ("57P01", "57P02", "57P03") or e.pgcode is None:
                return self.lost(pid, offset)
            try:
                message = (e.diag.message_primary or str(e)).strip()
            except Exception:  # a message in bytes the client cannot decode
                message = "(undecodable message)"
            if self.conn.get_transaction_status() != psycopg2.extensions.TRANSACTION_STATUS_IDLE:
                self.conn.rollback()
            return ("error", e.pgcode, message)
        except psycopg2.InterfaceError:
            return self.lost(pid, offset)
        except UnicodeDecodeError:
            return ("error", "client", "undecodable message")

    def lost(self, pid, offset):
        death = self.log.death_of(pid, offset)
        try:
            self.conn.close()
        except Exception:
            pass
        self.connect()
        return ("crash", death) if death else ("lost", None)


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--host", default=os.environ.get("PGHOST"))
    ap.add_argument("--port", default=os.environ.get("PGPORT"))
    ap.add_argument("--user", default="zarvik_fuzz")
    ap.add_argument("--dbname", required=True)
    ap.add_argument("--extension", default="zarvik")
    ap.add_argument("--seconds", type=float, default=60)
    ap.add_argument("--seed", type=int, default=1)
    ap.add_argument("--server-log", required=True)
    ap.add_argument("--file-dir", required=True)
    ap.add_argument("--statement-timeout", type=int, default=3)
    ap.add_argument("--only", default="", help="regular expression on signatures to call")
    ap.add_argument("--trace", action="store_true", help="print every statement and its outcome")
    args = ap.parse_args()

    db = args.dbname
    rng = random.Random(args.seed * 1000003 + zlib.crc32(db.encode()))
    log = ServerLog(args.server_log)
    started = time.time()
    runner = Runner(args, log)

    with runner.conn.cursor() as cur:
        cur.execute(CATALOG_FUNCTIONS, (args.extension,))
        functions = [Function(r) for r in cur.fetchall()]
        cur.execute(CATALOG_OPERATORS, (args.extension,))
        operators = cur.fetchall()
        cur.execute(CATALOG_CASTS, (args.extension,))
        casts = cur.fetchall()
        cur.execute(CATALOG_TYPES, (args.extension,))
        types = cur.fetchall()
        cur.execute(CATALOG_VIEWS, (args.extension,))
        views = [r[0] for r in cur.fetchall()]
        cur.execute("SELECT pg_catalog.getdatabaseencoding()")
        encoding = cur.fetchone()[0]
    if not functions:
        print("fuzz %s: extension %s has no functions here" % (db, args.extension))
        return 2

    # This database's alphabet for random text and the pool entries its encoding takes.
    alphabet = [c for c in "aAbB c,.;'\"\\%_0é日ｱ😀Ωß\t" if runner.run("SELECT " + sql_text_literal(c))[0] == "ok"]
    pools = Pools(rng, alphabet, args.file_dir)
    pools.text = [t for t in TEXT_FIXED if runner.run("SELECT length(%s)" % t)[0] == "ok"]

    gen = Generator(rng, pools, functions, operators, casts, types, views)
    with runner.conn.cursor() as cur:
        cur.execute("SELECT pg_catalog.current_setting('server_version_num')::int")
        gen.parallel_setting = "debug_parallel_query" if cur.fetchone()[0] >= 160000 else "force_parallel_mode"
    diff = Differentials(rng, pools, gen.signatures | {t[0] for t in types})

    targets = [("function", f) for f in functions if f.callable() and f.kind != "a"] + \
              [("aggregate", f) for f in functions if f.callable() and f.kind == "a"] + \
              [("operator", o) for o in operators] + [("cast", c) for c in casts] + \
              [("type", t) for t in types] + [("view", v) for v in views]
    if args.only:
        targets = [t for t in targets if re.search(args.only, label_of(t))]
    skipped = sorted(f.signature for f in functions if not f.callable())

    calls = 0
    ok = 0
    errors = collections.Counter()
    failures = []
    failed_targets = set()
    ok_targets = set()
    allowed_internal = collections.Counter()
    differential_calls = 0
    deadline = started + args.seconds

    def report(kind, target, sql, detail):
        elapsed = time.time() - started
        failures.append(kind)
        print("FAIL %s in %s [database %s, after %.1f s, call %d]" % (kind, target, db, elapsed, calls))
        print("  statement: %s" % sql)
        for line in (detail or "").splitlines():
            print("  | %s" % line)
        sys.stdout.flush()

    def execute(target, sql, differential=False):
        nonlocal calls, ok
        calls += 1
        result = runner.run(sql if not differential else
                            "SELECT pg_catalog.bool_and(q.zarvik IS NOT DISTINCT FROM q.server) FROM (%s) q" % sql)
        if args.trace:
            print("TRACE %s: %s -> %s" % (target, sql[:300], " ".join(str(x) for x in result[1:])[:200]))
        if result[0] == "ok":
            ok += 1
            ok_targets.add(target)
            if differential and result[1] and result[1][0][0] is False:
                failed_targets.add(target)
                report("differential mismatch", target, sql, "zarvik and server columns differ")
            return
        if result[0] == "error":
            state, message = result[1], result[2]
            errors[state] += 1
            if state == "XX000":
                allowed_internal[next((p for p in ALLOWED_INTERNAL + SERVER_INTERNAL
                                       if re.search(p, message)), message)] += 1
            if state == "XX000" and re.search(r"^invalid memory alloc request size \d+$", message):
                measured = unhashed(sql)
                # Building the value again may take longer than a call may (hundreds of MB under
                # the sanitizers): the measuring statement gets a minute.
                again = runner.run("SET LOCAL statement_timeout = '60s'; " + measured) \
                    if measured else None
                if again and (again[0] == "ok" or (again[0] == "error" and again[1] != "XX000")):
                    # A result too large for its text form: the server's limit, not a fault.  (An
                    # ordinary error of a later part of the statement also shows that the
                    # measured statement got past the point where the text form failed.)
                    allowed_internal["result too large for its text form"] += 1
                    return
                if again:
                    message += " (measured instead: %s)" % " ".join(str(x) for x in again[:3])
            if state == "XX000" and not any(re.search(p, message)
                                            for p in ALLOWED_INTERNAL + SERVER_INTERNAL):
                failed_targets.add(target)
                report("internal error (XX000)", target, sql, message)
            return
        if result[0] == "warning":
            failed_targets.add(target)
            report("server warning", target, sql, result[1])
            return
        if result[0] == "lost":
            errors["connection lost (another backend crashed, or a FATAL)"] += 1
            return
        failed_targets.add(target)
        again = runner.run(sql)
        report("backend crash", target, sql, result[1] + "\nreproduces on a fresh connection: %s"
               % ("yes" if again[0] == "crash" else "no (%s)" % again[0]))

    rounds = 0
    last_housekeeping = 0
    while time.time() < deadline:
        rounds += 1
        order = list(targets)
        rng.shuffle(order)
        for kind, obj in order:
            if time.time() >= deadline:
                break
            label = label_of((kind, obj))
            if label in failed_targets:
                continue
            if kind == "function":
                stmts = gen.function_statements(obj)
                if obj.kind == "f" and not obj.retset and rng.random() < 0.3:
                    stmts += gen.sequence_statements(obj)
            elif kind == "aggregate":
                stmts = gen.aggregate_statements(obj)
            elif kind == "operator":
                stmts = gen.operator_statements(obj)
            elif kind == "cast":
                stmts = gen.cast_statements(obj)
            elif kind == "type":
                stmts = gen.type_statements(obj)
            else:
                stmts = gen.view_statements(obj)
            for sql in stmts:
                execute(label, sql)
            if calls - last_housekeeping >= 50:
                last_housekeeping = calls
                for signature, sql in HOUSEKEEPING:
                    if signature in gen.signatures:
                        runner.run(sql)
            # A differential check after every few calls.
            if diff.checks and rng.random() < 0.15:
                name, sql = diff.next()
                if name not in failed_targets:
                    differential_calls += 1
                    execute(name, sql, differential=True)

    elapsed = time.time() - started
    top = ", ".join("%s %d" % (s, n) for s, n in errors.most_common())
    print("fuzz %s (%s): %d calls in %.0f s (%d rounds over %d targets; %d differential), %d ok, "
          "%d errors%s, %d failures" % (db, encoding, calls, elapsed, rounds, len(targets),
                                        differential_calls, ok, sum(errors.values()),
                                        " (" + top + ")" if top else "", len(failures)))
    if allowed_internal:
        print("fuzz %s: XX000 reports: %s" % (db, "; ".join("%s (%d)" % (m[:80], n) for m, n in allowed_internal.most_common())))
    never = sorted(label_of(t) for t in targets if label_of(t) not in ok_targets)
    if never:
        print("fuzz %s: %d of %d targets never returned without an error: %s"
              % (db, len(never), len(targets), ", ".join(never[:40]) + (", ..." if len(never) > 40 else "")))
    if skipped:
        print("fuzz %s: not called (deny list or argument types no statement can supply): %d functions"
              % (db, len(skipped)))
    return 1 if failures else 0


def label_of(target):
    kind, obj = target
    if kind in ("function", "aggregate"):
        return obj.signature
    if kind == "operator":
        return "operator " + obj[4]
    if kind == "cast":
        return "cast %s AS %s" % obj
    if kind == "type":
        return "type " + obj[0]
    return "view " + obj


if __name__ == "__main__":
    sys.exit(main())
