-- Code tables for a first try: the lists the supplement windows offer for
-- materials, contents, gold names, product names, makers and distributors.
-- Runs on SQLite (sqlite3 FILE < code_tables.sql) and PostgreSQL
-- (psql -f code_tables.sql) once the program has created its tables.
-- Texts are counted in GBK bytes (a Chinese character takes two) and each
-- value fits both its code column and the item column that receives it.

INSERT INTO hlmc (hl) VALUES ('足金');
INSERT INTO hlmc (hl) VALUES ('千足金');
INSERT INTO hlmc (hl) VALUES ('Au750');
INSERT INTO hlmc (hl) VALUES ('Pt950');
INSERT INTO hlmc (hl) VALUES ('Pt900');
INSERT INTO hlmc (hl) VALUES ('S925');

INSERT INTO clmc (mc, hl, jj) VALUES ('黄金', '足金', 445.00);
INSERT INTO clmc (mc, hl, jj) VALUES ('千足金', '千足金', 452.00);
INSERT INTO clmc (mc, hl, jj) VALUES ('18K金', 'Au750', 338.50);
INSERT INTO clmc (mc, hl, jj) VALUES ('铂金', 'Pt950', 238.00);
INSERT INTO clmc (mc, hl, jj) VALUES ('铂金900', 'Pt900', 226.00);
INSERT INTO clmc (mc, hl, jj) VALUES ('白银', 'S925', 6.80);

INSERT INTO mcmc (mc) VALUES ('足金');
INSERT INTO mcmc (mc) VALUES ('18K黄金');
INSERT INTO mcmc (mc) VALUES ('18K白金');
INSERT INTO mcmc (mc) VALUES ('玫瑰金');
INSERT INTO mcmc (mc) VALUES ('铂金');

INSERT INTO pmmc (pm) VALUES ('戒指');
INSERT INTO pmmc (pm) VALUES ('吊坠');
INSERT INTO pmmc (pm) VALUES ('项链');
INSERT INTO pmmc (pm) VALUES ('耳钉');
INSERT INTO pmmc (pm) VALUES ('耳坠');
INSERT INTO pmmc (pm) VALUES ('手链');
INSERT INTO pmmc (pm) VALUES ('手镯');
INSERT INTO pmmc (pm) VALUES ('胸针');

INSERT INTO sccj (cm, cz, cd, pp) VALUES ('深圳金辉珠宝首饰有限公司', '深圳市罗湖区水贝二路18号', '深圳', '金辉');
INSERT INTO sccj (cm, cz, cd, pp) VALUES ('番禺星光首饰厂', '广州市番禺区沙头街银平路6号', '广州', '星光');
INSERT INTO sccj (cm, cz, cd, pp) VALUES ('上海瑞祥银楼加工部', '上海市黄浦区南京东路432号', '上海', '瑞祥');
INSERT INTO sccj (cm, cz, cd, pp) VALUES ('北京宣武首饰厂', '北京市西城区广安门内大街306号', '北京', '宣艺');

INSERT INTO jxs (mc, dz, lxr, dh) VALUES ('北京华辰珠宝贸易公司', '北京市西城区展览路12号', '张伟', '010-68351234');
INSERT INTO jxs (mc, dz, lxr, dh) VALUES ('天津金海岸首饰商行', '天津市和平区滨江道205号', '刘洋', '022-27115678');
INSERT INTO jxs (mc, dz, lxr, dh) VALUES ('石家庄恒通珠宝行', '石家庄市长安区中山东路88号', '王芳', '0311-86049321');
