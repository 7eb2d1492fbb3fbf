SELECT * FROM parts WHERE Description = 'a b' AND "x y" = [z w] -- Param1
/* Param2 */ AND  PartNo <> Param3