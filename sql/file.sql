
-- file
