-- zarvik upgrade from 1.1 to 1.2: every change to the SQL surface since 1.1.

\echo Use "ALTER EXTENSION zarvik UPDATE TO '1.2'" to load this file. \quit
