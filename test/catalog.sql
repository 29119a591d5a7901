-- Catalog description of the zarvik extension, for comparing two installations (see
-- test/sql/upgrade.sql).  Loaded with \i like test/helpers.sql; everything it makes is temporary.
--
-- pg_temp.zk_catalog() gives one row per member object and per fact about it that a user or the
-- server relies on: identity, signature, result, volatility, strictness, parallel label, body,
-- ACL, type and cast details, operators with their classes and families, relation columns,
-- constraints, indexes and view text, aggregates, comments and initial privileges.  No OIDs:
-- everything is shown by name, so two databases give the same rows for the same catalog.
CREATE FUNCTION pg_temp.zk_catalog(OUT kind text, OUT object text, OUT detail text)
RETURNS SETOF record
LANGUAGE sql STABLE SET search_path = pg_catalog AS $$
WITH ext AS (SELECT oid FROM pg_extension WHERE extname = 'zarvik'),
members AS (
    SELECT d.classid, d.objid FROM pg_depend d, ext
    WHERE d.refclassid = 'pg_extension'::regclass AND d.refobjid = ext.oid AND d.deptype = 'e'
)
SELECT 'function', p.oid::regprocedure::text,
       concat_ws(' | ', 'args: ' || pg_get_function_arguments(p.oid),
                 'result: ' || pg_get_function_result(p.oid), 'kind: ' || p.prokind::text,
                 'volatility: ' || p.provolatile::text, 'strict: ' || p.proisstrict,
                 'parallel: ' || p.proparallel::text, 'secdef: ' || p.prosecdef,
                 'leakproof: ' || p.proleakproof, 'cost: ' || p.procost, 'rows: ' || p.prorows,
                 'language: ' || l.lanname, 'src: ' || p.prosrc, 'bin: ' || p.probin,
                 'support: ' || nullif(p.prosupport, 0)::regproc,
                 'config: ' || p.proconfig::text, 'acl: ' || p.proacl::text,
                 'owner: ' || pg_get_userbyid(p.proowner))
FROM members m JOIN pg_proc p ON m.classid = 'pg_proc'::regclass AND p.oid = m.objid
JOIN pg_language l ON l.oid = p.prolang
UNION ALL
SELECT 'aggregate', a.aggfnoid::regprocedure::text,
       concat_ws(' | ', 'kind: ' || a.aggkind::text, 'direct: ' || a.aggnumdirectargs,
                 'transfn: ' || a.aggtransfn::regprocedure,
                 'finalfn: ' || nullif(a.aggfinalfn, 0)::regprocedure,
                 'combinefn: ' || nullif(a.aggcombinefn, 0)::regprocedure,
                 'serialfn: ' || nullif(a.aggserialfn, 0)::regprocedure,
                 'deserialfn: ' || nullif(a.aggdeserialfn, 0)::regprocedure,
                 'mtransfn: ' || nullif(a.aggmtransfn, 0)::regprocedure,
                 'finalextra: ' || a.aggfinalextra, 'finalmodify: ' || a.aggfinalmodify::text,
                 'sortop: ' || nullif(a.aggsortop, 0)::regoperator,
                 'transtype: ' || a.aggtranstype::regtype, 'transspace: ' || a.aggtransspace,
                 'initval: ' || a.agginitval)
FROM members m JOIN pg_aggregate a ON m.classid = 'pg_proc'::regclass AND a.aggfnoid = m.objid
UNION ALL
SELECT 'type', format_type(t.oid, NULL),
       concat_ws(' | ', 'type: ' || t.typtype::text, 'len: ' || t.typlen, 'byval: ' || t.typbyval,
                 'category: ' || t.typcategory::text, 'preferred: ' || t.typispreferred,
                 'input: ' || t.typinput::regprocedure, 'output: ' || t.typoutput::regprocedure,
                 'receive: ' || nullif(t.typreceive, 0)::regprocedure,
                 'send: ' || nullif(t.typsend, 0)::regprocedure,
                 'typmodin: ' || nullif(t.typmodin, 0)::regprocedure,
                 'typmodout: ' || nullif(t.typmodout, 0)::regprocedure,
                 'analyze: ' || nullif(t.typanalyze, 0)::regprocedure,
                 'align: ' || t.typalign::text, 'storage: ' || t.typstorage::text,
                 'notnull: ' || t.typnotnull,
                 'base: ' || format_type(nullif(t.typbasetype, 0), t.typtypmod),
                 'collation: ' || nullif(t.typcollation, 0)::regcollation,
                 'default: ' || t.typdefault, 'array: ' || format_type(nullif(t.typarray, 0), NULL),
                 'acl: ' || t.typacl::text, 'owner: ' || pg_get_userbyid(t.typowner),
                 'constraints: ' || (SELECT string_agg(c.conname || ' ' || pg_get_constraintdef(c.oid), ', '
                                                       ORDER BY c.conname)
                                     FROM pg_constraint c WHERE c.contypid = t.oid))
FROM members m JOIN pg_type t ON m.classid = 'pg_type'::regclass AND t.oid = m.objid
UNION ALL
SELECT 'cast', format('%s AS %s', format_type(c.castsource, NULL), format_type(c.casttarget, NULL)),
       concat_ws(' | ', 'function: ' || nullif(c.castfunc, 0)::regprocedure,
                 'context: ' || c.castcontext::text, 'method: ' || c.castmethod::text)
FROM members m JOIN pg_cast c ON m.classid = 'pg_cast'::regclass AND c.oid = m.objid
UNION ALL
SELECT 'operator', o.oid::regoperator::text,
       concat_ws(' | ', 'kind: ' || o.oprkind::text, 'result: ' || format_type(o.oprresult, NULL),
                 'function: ' || o.oprcode::regprocedure,
                 'commutator: ' || nullif(o.oprcom, 0)::regoperator,
                 'negator: ' || nullif(o.oprnegate, 0)::regoperator,
                 'restrict: ' || nullif(o.oprrest, 0)::regprocedure,
                 'join: ' || nullif(o.oprjoin, 0)::regprocedure,
                 'merges: ' || o.oprcanmerge, 'hashes: ' || o.oprcanhash,
                 'owner: ' || pg_get_userbyid(o.oprowner))
FROM members m JOIN pg_operator o ON m.classid = 'pg_operator'::regclass AND o.oid = m.objid
UNION ALL
SELECT 'operator class', format('%s.%s using %s', c.opcnamespace::regnamespace, c.opcname, a.amname),
       concat_ws(' | ', 'family: ' || f.opfnamespace::regnamespace || '.' || f.opfname,
                 'type: ' || format_type(c.opcintype, NULL), 'default: ' || c.opcdefault,
                 'key type: ' || format_type(nullif(c.opckeytype, 0), NULL))
FROM members m JOIN pg_opclass c ON m.classid = 'pg_opclass'::regclass AND c.oid = m.objid
JOIN pg_am a ON a.oid = c.opcmethod JOIN pg_opfamily f ON f.oid = c.opcfamily
UNION ALL
SELECT 'operator family', format('%s.%s using %s', f.opfnamespace::regnamespace, f.opfname, a.amname),
       concat_ws(' | ',
           'operators: ' || (SELECT string_agg(format('%s %s', o.amopstrategy, o.amopopr::regoperator), ', '
                                               ORDER BY o.amopstrategy, o.amopopr::regoperator::text)
                             FROM pg_amop o WHERE o.amopfamily = f.oid),
           'functions: ' || (SELECT string_agg(format('%s %s', p.amprocnum, p.amproc::regprocedure), ', '
                                               ORDER BY p.amprocnum, p.amproc::regprocedure::text)
                             FROM pg_amproc p WHERE p.amprocfamily = f.oid))
FROM members m JOIN pg_opfamily f ON m.classid = 'pg_opfamily'::regclass AND f.oid = m.objid
JOIN pg_am a ON a.oid = f.opfmethod
UNION ALL
SELECT 'relation', c.oid::regclass::text,
       concat_ws(' | ', 'kind: ' || c.relkind::text, 'persistence: ' || c.relpersistence::text,
                 'acl: ' || c.relacl::text, 'options: ' || c.reloptions::text,
                 'owner: ' || pg_get_userbyid(c.relowner),
                 'columns: ' || (SELECT string_agg(concat_ws(' ', a.attname, format_type(a.atttypid, a.atttypmod),
                                                             CASE WHEN a.attnotnull THEN 'not null' END,
                                                             'default ' || pg_get_expr(d.adbin, d.adrelid),
                                                             'collate ' || nullif(a.attcollation, 0)::regcollation,
                                                             'acl ' || a.attacl::text),
                                                   ', ' ORDER BY a.attnum)
                                 FROM pg_attribute a
                                 LEFT JOIN pg_attrdef d ON d.adrelid = a.attrelid AND d.adnum = a.attnum
                                 WHERE a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped),
                 'constraints: ' || (SELECT string_agg(k.conname || ' ' || pg_get_constraintdef(k.oid), ', '
                                                       ORDER BY k.conname)
                                     FROM pg_constraint k WHERE k.conrelid = c.oid),
                 'indexes: ' || (SELECT string_agg(pg_get_indexdef(i.indexrelid), ', '
                                                   ORDER BY pg_get_indexdef(i.indexrelid))
                                 FROM pg_index i WHERE i.indrelid = c.oid),
                 'triggers: ' || (SELECT string_agg(pg_get_triggerdef(g.oid), ', ' ORDER BY g.tgname)
                                  FROM pg_trigger g WHERE g.tgrelid = c.oid AND NOT g.tgisinternal),
                 'view: ' || pg_get_viewdef(c.oid))
FROM members m JOIN pg_class c ON m.classid = 'pg_class'::regclass AND c.oid = m.objid
UNION ALL
SELECT 'schema', n.nspname::text,
       concat_ws(' | ', 'acl: ' || n.nspacl::text, 'owner: ' || pg_get_userbyid(n.nspowner))
FROM members m JOIN pg_namespace n ON m.classid = 'pg_namespace'::regclass AND n.oid = m.objid
UNION ALL
-- Anything of another kind is at least listed by name.
SELECT 'other', pg_describe_object(m.classid, m.objid, 0), m.classid::regclass::text
FROM members m
WHERE m.classid NOT IN ('pg_proc'::regclass, 'pg_type'::regclass, 'pg_cast'::regclass,
                        'pg_operator'::regclass, 'pg_opclass'::regclass, 'pg_opfamily'::regclass,
                        'pg_class'::regclass, 'pg_namespace'::regclass)
UNION ALL
SELECT 'comment', pg_describe_object(d.classoid, d.objoid, d.objsubid), d.description
FROM pg_description d
WHERE (d.classoid, d.objoid) IN (SELECT classid, objid FROM members)
UNION ALL
SELECT 'initial privileges', pg_describe_object(i.classoid, i.objoid, i.objsubid),
       i.privtype::text || ' ' || i.initprivs::text
FROM pg_init_privs i
WHERE (i.classoid, i.objoid) IN (SELECT classid, objid FROM members)
UNION ALL
SELECT 'extension', e.extname::text,
       concat_ws(' | ', 'version: ' || e.extversion, 'schema: ' || e.extnamespace::regnamespace,
                 'relocatable: ' || e.extrelocatable,
                 'config: ' || (SELECT string_agg(x::regclass::text, ', ') FROM unnest(e.extconfig) x),
                 'conditions: ' || e.extcondition::text)
FROM pg_extension e WHERE e.extname = 'zarvik'
$$;

-- C functions of the extension whose symbol the installed library does not export (a catalog
-- of an older version must keep working against the new library until it is updated).
CREATE FUNCTION pg_temp.zk_unresolved_symbols() RETURNS SETOF text
LANGUAGE plpgsql SET search_path = pg_catalog AS $$
DECLARE
    f record;
BEGIN
    FOR f IN SELECT p.oid::regprocedure AS sig, p.probin, p.prosrc
             FROM pg_depend d JOIN pg_proc p ON p.oid = d.objid
             JOIN pg_language l ON l.oid = p.prolang AND l.lanname = 'c'
             WHERE d.classid = 'pg_proc'::regclass AND d.refclassid = 'pg_extension'::regclass
               AND d.deptype = 'e'
               AND d.refobjid = (SELECT oid FROM pg_extension WHERE extname = 'zarvik')
    LOOP
        BEGIN
            -- The C validator loads the library and looks the symbol and its info record up.
            EXECUTE format('CREATE FUNCTION pg_temp.zk_symbol_probe() RETURNS void AS %L, %L LANGUAGE C',
                           f.probin, f.prosrc);
            DROP FUNCTION pg_temp.zk_symbol_probe();
        EXCEPTION WHEN OTHERS THEN
            RETURN NEXT f.sig::text || ': ' || SQLERRM;
        END;
    END LOOP;
END $$;
