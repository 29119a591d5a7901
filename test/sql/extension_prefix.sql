-- The "zarvik." settings prefix.  From 15 on the server can reserve a prefix: once the library
-- is loaded, an unknown zarvik.* name is refused.  Before 15 it can only warn about names set
-- before the load, and takes later ones as placeholders (extension_prefix_1.out).
LOAD 'zarvik';
SET zarvik.no_such_setting = 'x';
SHOW zarvik.no_such_setting;
RESET zarvik.no_such_setting;
